// The program: the application object, the main window with the real operating-system services,
// and the event loop.

#include "core/DataLocation.h"
#include "gui/Application.h"
#include "gui/MainFrm.h"
#include "gui/TestProbe.h"
#include "platform/Backends.h"

#include <QIcon>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/corvane.svg")));

    TMainForm::Services services;
    services.sound = platform::CreateSound();
    services.keyboardHook = platform::CreateKeyboardHook();
    services.autostart = platform::CreateAutostartStore();
    services.sessionEnd = platform::CreateSessionEnd();
    services.appDir = AlertDataDir();
    services.executablePath = QCoreApplication::applicationFilePath();
    services.arguments = QCoreApplication::arguments().mid(1);
    services.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();

    TMainForm MainForm(std::move(services));
    // The session may have ended while start-up showed an error box.
    if (MainForm.Ended())
        return 0;
    TestProbe::StartIfRequested(MainForm);
    if (MainForm.ShowAtStart())
        MainForm.ToggleMainWindow();
    return TApplication::exec();
}
