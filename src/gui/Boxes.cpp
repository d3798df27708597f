/*
 * Each box first looks at one shared answerer, held in a function-local static. When the matching
 * callback is set, no box appears; otherwise a modal QMessageBox runs.
 */
#include "gui/Boxes.h"

#include "core/Errors.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Boxes::Answerer& CurrentAnswerer() {
    static Boxes::Answerer answerer;
    return answerer;
}
} // namespace

void Boxes::ShowError(const QString& message) {
    const QString text = ErrorBoxText(message);
    // The answerer receives the text after ErrorBoxText, exactly as the box would show it.
    if (CurrentAnswerer().error) {
        CurrentAnswerer().error(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Corvane"), text, QMessageBox::Ok);
    // The main window stays on top of others; its error must not hide behind it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool Boxes::Confirm(QWidget* parent, const QString& title, const QString& text,
                    DefaultAnswer defaultAnswer) {
    if (CurrentAnswerer().confirm)
        return CurrentAnswerer().confirm(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultAnswer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Boxes::SetAnswererForTesting(Answerer answerer) {
    CurrentAnswerer() = std::move(answerer);
}
