#include "gui/widgets/FlatLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
const char* const FlatStyleSheet = R"(
QToolBar { background: #f7f9fb; border: none; border-bottom: 1px solid #dde3ea; spacing: 2px;
           padding: 1px 2px; }
QToolBar::separator { background: #d5dce4; width: 1px; margin: 4px 4px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px 4px; }
QToolButton:hover { background: #e4eef9; border-color: #b9d1ec; }
QToolButton:pressed { background: #cfe1f5; border-color: #9fbfe3; }
QHeaderView::section:horizontal { background: #f1f4f7; color: #2b3440; border: none;
           border-right: 1px solid #dde3ea; border-bottom: 1px solid #cfd7e0; padding: 3px 5px;
           min-height: 16px; }
QTableView { background: #ffffff; selection-background-color: #d3e5f8;
             selection-color: #1d2630; }
QTabWidget::pane { border: none; border-bottom: 1px solid #d5dce4; }
)";
}

void ApplyFlatLook(QApplication& app) {
    // Applied once: a second main window (as in tests) finds it in place.
    if (app.property("corvaneFlatLook").toBool())
        return;
    app.setProperty("corvaneFlatLook", true);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xf7, 0xf9, 0xfb));
    palette.setColor(QPalette::Button, QColor(0xf7, 0xf9, 0xfb));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf7, 0xfa));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb3));
    palette.setColor(QPalette::Midlight, QColor(0xe3, 0xe8, 0xee));
    palette.setColor(QPalette::Link, QColor(0x24, 0x5f, 0xa8));
    QApplication::setPalette(palette);
    app.setStyleSheet(QString::fromLatin1(FlatStyleSheet));
}
