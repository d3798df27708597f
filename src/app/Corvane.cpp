// The program: the application object, the main window with the real operating-system services,
// and the event loop.

#include "core/DataLocation.h"
#include "core/PlatformChoice.h"
#include "gui/Application.h"
#include "gui/MainFrm.h"
#include "gui/TestProbe.h"
#include "platform/Backends.h"

#include <QIcon>
#include <QSystemTrayIcon>

#include <cstdio>

namespace {

// Picks the Qt platform (XWayland on a Wayland desktop) before the application object loads it.
void ChooseQtPlatform(int argc, const char* const* argv) {
    const PlatformChoice choice =
        ChoosePlatform(CurrentPlatformEnvironment(argc, argv), platform::XDisplayReachable);
    if (!choice.qpaPlatform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.qpaPlatform.toLocal8Bit());
    if (!choice.notice.isEmpty())
        std::fputs(choice.notice.toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char** argv) {
    ChooseQtPlatform(argc, argv);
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
