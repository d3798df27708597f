#pragma once
// The program's modal message boxes: the standard error box and the yes/no confirmation.
// Tests replace the person who answers them through SetAnswererForTesting.

#include <QString>
#include <functional>

class QWidget;

namespace Boxes {

// The standard error box: title "Corvane", error icon, OK, the message with the full-stop rule.
void ShowError(const QString& message);

enum class DefaultAnswer { Yes, No };
// A question with Yes and No, Yes the default unless told otherwise. True only for Yes.
bool Confirm(QWidget* parent, const QString& title, const QString& text,
             DefaultAnswer defaultAnswer = DefaultAnswer::Yes);

struct Answerer {
    // Receives the error box's text instead of a box on screen.
    std::function<void(const QString& text)> error;
    // Answers a confirmation instead of a person.
    std::function<bool(const QString& title, const QString& text)> confirm;
};
// Installs an answerer; an empty one brings the real boxes back.
void SetAnswererForTesting(Answerer answerer);

} // namespace Boxes
