// The program: the command line, the one copy for each data file, the application object, the
// main window with the real operating-system services, and the event loop.

#include "app/CommandLine.h"
#include "app/InstanceChannel.h"
#include "app/OfflineAdd.h"
#include "app/RunningCopy.h"
#include "core/DataLocation.h"
#include "core/Errors.h"
#include "core/PlatformChoice.h"
#include "gui/Application.h"
#include "gui/MainFrm.h"
#include "gui/TestProbe.h"
#include "platform/Backends.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
// How long a start waits for a copy that is starting or ending before it gives up.
constexpr std::chrono::seconds HandOverLimit(20);

bool Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream) ==
               static_cast<size_t>(bytes.size()) &&
           std::fflush(stream) == 0;
}

int Fail(int status, const QString& message) {
    Print(stderr, QStringLiteral("corvane: %1\n").arg(message));
    return status;
}

QString NoAnswer() {
    return QStringLiteral("the copy running for %1 does not answer").arg(AlertDataFile());
}

// --add: to the running copy, or straight into the data file when none runs.
int Add(const CommandLine& line) {
    InstanceChannel channel(AlertDataFile());
    switch (channel.ClaimOrHandOver(line, HandOverLimit)) {
    case InstanceChannel::Claim::Delivered:
        return ExitSuccess;
    case InstanceChannel::Claim::NoAnswer:
        return Fail(ExitFailure, NoAnswer() + QStringLiteral("; nothing was added"));
    case InstanceChannel::Claim::Owner:
        break;
    }
    // The lock keeps a copy from starting on the file while it is rewritten.
    try {
        AddAlertToFile(AlertDataFile(), line.minutes, line.subject);
    } catch (const Exception& error) {
        return Fail(ExitFailure, QStringLiteral("%1 Nothing was added to %2.")
                                     .arg(ErrorBoxText(error.Message()), AlertDataFile()));
    }
    return ExitSuccess;
}

// What needs no window and no display: the texts, --add, and a wrong option.
int RunWithoutWindow(const CommandLine& line) {
    switch (line.action) {
    case CommandLine::Action::Help:
        return Print(stdout, HelpText(AlertDataFile())) ? ExitSuccess : ExitFailure;
    case CommandLine::Action::Version:
        return Print(stdout, VersionText()) ? ExitSuccess : ExitFailure;
    case CommandLine::Action::Add:
        return Add(line);
    case CommandLine::Action::Invalid:
        return Fail(ExitUsage, line.error + QStringLiteral("\nTry 'corvane --help'."));
    default:
        return ExitSuccess;
    }
}

// Picks the Qt platform (XWayland on a Wayland desktop) before the application object loads it;
// returns what to tell the user about it, if anything.
QString ChooseQtPlatform(int argc, const char* const* argv) {
    const PlatformChoice choice =
        ChoosePlatform(CurrentPlatformEnvironment(argc, argv), platform::XDisplayReachable);
    if (!choice.qpaPlatform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.qpaPlatform.toLocal8Bit());
    return choice.notice;
}

int RunProgram(int argc, char** argv) {
    const QString platformNotice = ChooseQtPlatform(argc, argv);
    TApplication app(argc, argv);
    // Qt has taken its own options (-display and the like) off the line by now.
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!NeedsWindow(line.action))
        return RunWithoutWindow(line);

    InstanceChannel channel(AlertDataFile());
    switch (channel.ClaimOrHandOver(line, HandOverLimit)) {
    case InstanceChannel::Claim::Delivered:
        return ExitSuccess;
    case InstanceChannel::Claim::NoAnswer:
        return Fail(ExitFailure, NoAnswer());
    case InstanceChannel::Claim::Owner:
        break;
    }
    // Later starts are taken from now on; they wait for the window if it is still being built.
    channel.Listen();
    // Said once, by the copy that runs; a start that hands over to it says nothing.
    if (!platformNotice.isEmpty())
        Print(stderr, platformNotice);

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
        return ExitSuccess;
    TestProbe::StartIfRequested(MainForm);
    if (MainForm.ShowAtStart() || line.action == CommandLine::Action::Toggle)
        MainForm.ToggleMainWindow();
    if (line.action == CommandLine::Action::NewTimer)
        QTimer::singleShot(0, &MainForm, [&MainForm] { MainForm.WMAddTimer(); });
    if (line.action == CommandLine::Action::NewClock)
        QTimer::singleShot(0, &MainForm, [&MainForm] { MainForm.WMAddClock(); });
    channel.SetReceiver(
        [&MainForm](const CommandLine& request) { return ReceiveRequest(MainForm, request); });

    const int status = TApplication::exec();
    // Nothing more reaches the window; the lock goes only after the window, once its last save
    // is done.
    channel.Close();
    return status;
}

QStringList RawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
} // namespace

int main(int argc, char** argv) {
    // The options that need no display are known before any application object exists, so
    // that they never open a connection to one.
    const CommandLine line = ParseCommandLine(RawArguments(argc, argv));
    if (NeedsWindow(line.action))
        return RunProgram(argc, argv);
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    return RunWithoutWindow(line);
}
