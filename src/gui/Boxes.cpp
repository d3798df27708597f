#include "gui/Boxes.h"

#include "core/Errors.h"
#include "gui/widgets/ImageList.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>

namespace {
// The desktop's icon for the box where its icon theme has one, else one drawn for Corvane, in
// place of Qt's built-in pictures.
void UseDesktopIcon(QMessageBox& box, const QString& themeName) {
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(MessageBoxIcon(themeName).pixmap(QSize(size, size), box.devicePixelRatio()));
}

Boxes::Answerer& CurrentAnswerer() {
    static Boxes::Answerer answerer;
    return answerer;
}
} // namespace

void Boxes::ShowError(const QString& message) {
    const QString text = ErrorBoxText(message);
    if (CurrentAnswerer().error) {
        CurrentAnswerer().error(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Corvane"), text, QMessageBox::Ok);
    // The main window stays on top of others; its error must not hide behind it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    UseDesktopIcon(box, QStringLiteral("dialog-error"));
    box.exec();
}

bool Boxes::Confirm(QWidget* parent, const QString& title, const QString& text) {
    if (CurrentAnswerer().confirm)
        return CurrentAnswerer().confirm(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    UseDesktopIcon(box, QStringLiteral("dialog-question"));
    return box.exec() == QMessageBox::Yes;
}

void Boxes::SetAnswererForTesting(Answerer answerer) {
    CurrentAnswerer() = std::move(answerer);
}
