#include "gui/Application.h"

#include "core/Errors.h"
#include "gui/Boxes.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The name only: a display name would be appended to every window's caption on screen.
    setApplicationName(QStringLiteral("Corvane"));
    setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& error) {
        Boxes::ShowError(error.Message());
    } catch (const std::exception& error) {
        Boxes::ShowError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}
