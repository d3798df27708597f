#include "gui/widgets/FlatLook.h"

#include "gui/widgets/ImageList.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {
// Fusion, with the message boxes' icons of the desktop's icon theme, or drawn for Corvane where
// the desktop has none, in place of Qt's built-in pictures.
class FlatStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        switch (icon) {
        case SP_MessageBoxCritical:
            return MessageBoxIcon(QStringLiteral("dialog-error"));
        case SP_MessageBoxQuestion:
            return MessageBoxIcon(QStringLiteral("dialog-question"));
        case SP_MessageBoxWarning:
            return MessageBoxIcon(QStringLiteral("dialog-warning"));
        case SP_MessageBoxInformation:
            return MessageBoxIcon(QStringLiteral("dialog-information"));
        default:
            return QProxyStyle::standardIcon(icon, option, widget);
        }
    }

    // The buttons of message boxes show their captions only, as the toolbar's text buttons do.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The colour a fraction of the way from one colour to another.
QColor Mix(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](int a, int b) {
        return static_cast<int>(a + (b - a) * share + 0.5);
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// A flat toolbar, flat grid headers and light tabs, in shades of the palette's own colours, so
// that the look follows a light or a dark palette alike.
QString FlatStyleSheet(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor ink = palette.color(QPalette::WindowText);
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const QColor accent = palette.color(QPalette::Highlight);
    const auto name = [](const QColor& colour) {
        return colour.name();
    };
    return QStringLiteral(R"(
QToolBar { background: %1; border: none; border-bottom: 1px solid %2; spacing: 2px;
           padding: 1px 2px; }
QToolBar::separator { background: %3; width: 1px; margin: 4px 4px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px 4px; }
QToolButton:hover { background: %4; border-color: %5; }
QToolButton:pressed, QToolButton:checked { background: %6; border-color: %7; }
QHeaderView::section:horizontal { background: %8; color: %9; border: none;
           border-right: 1px solid %2; border-bottom: 1px solid %3; padding: 3px 5px;
           min-height: 16px; }
QTableView { background: %10; selection-background-color: %11; selection-color: %12; }
QTabWidget::pane { border: none; border-bottom: 1px solid %3; }
)")
        .arg(name(window), name(Mix(window, ink, 0.12)), name(Mix(window, ink, 0.18)),
             name(Mix(window, accent, 0.14)), name(Mix(window, accent, 0.35)),
             name(Mix(window, accent, 0.24)), name(Mix(window, accent, 0.5)),
             name(Mix(window, ink, 0.04)), name(ink))
        .arg(name(base), name(Mix(base, accent, 0.22)), name(text));
}

bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// Corvane's own light tints, for a desktop whose palette is light.
QPalette LightPalette() {
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xf7, 0xf9, 0xfb));
    palette.setColor(QPalette::Button, QColor(0xf7, 0xf9, 0xfb));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf7, 0xfa));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb3));
    palette.setColor(QPalette::Midlight, QColor(0xe3, 0xe8, 0xee));
    palette.setColor(QPalette::Link, QColor(0x24, 0x5f, 0xa8));
    return palette;
}
} // namespace

void ApplyFlatLook(QApplication& app) {
    // Applied once: a second main window (as in tests) finds it in place.
    if (app.property("corvaneFlatLook").toBool())
        return;
    app.setProperty("corvaneFlatLook", true);
    // The desktop's palette, as it was before the style changes.
    const QPalette desktop = QApplication::palette();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new FlatStyle(fusion)); // the application owns its style
    const QPalette palette = IsDark(desktop) ? desktop : LightPalette();
    QApplication::setPalette(palette);
    app.setStyleSheet(FlatStyleSheet(palette));
}

QColor ReadableTextOn(const QColor& background) {
    // Dark text on a light background, light text on a dark one.
    return background.lightness() >= 128 ? QColor(0x1d, 0x26, 0x30) : QColor(0xf4, 0xf6, 0xf8);
}
