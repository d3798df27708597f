// The main window's life: start-up in its fixed order, showing and hiding, the quit sequence and
// the end of the session.

#include "gui/MainFrm.h"

#include "core/Errors.h"
#include "core/Funkcje.h"
#include "gui/AutoSave.h"
#include "gui/Boxes.h"
#include "gui/CommandBoundary.h"
#include "gui/WindowPlacement.h"
#include "gui/widgets/AlertWindowManager.h"

#include "gui/widgets/GridSorting.h"
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
// The smallest the main window may be made, frame included.
constexpr QSize MinimumFrameSize(447, 300);
} // namespace

TMainForm::TMainForm(Services services, QWidget* parent)
    : QMainWindow(parent), FServices(std::move(services)) {
    BuildLayout();
    KeepFrameAtLeast(*this, MinimumFrameSize);

    // The end of the session may come while start-up still shows an error box.
    if (FServices.sessionEnd)
        connect(FServices.sessionEnd.get(), &platform::SessionEnd::EndRequested, this, [this] {
            if (WMQueryEndSession())
                EndProgram();
        });
    // The session manager ends the program itself once the data is committed; refusing keeps
    // the session (and the program) going.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!WMQueryEndSession())
            manager.cancel();
    });

    FormCreate();
}

TMainForm::~TMainForm() {
    // A change whose automatic save is still to come is written while the list is there.
    FAutoSave.reset();
    DetachFromWorkingState();
    if (KeyboardHook)
        KeyboardHook->Remove();
    RegOperation.reset();
    AlertBook.reset();
}

QString TMainForm::DataFilePath() const {
    return FServices.appDir + QStringLiteral("alert.data");
}

void TMainForm::FormCreate() {
    // Autostart: the box mirrors the store. An entry that cannot be read leaves the box clear
    // and is reported once the list exists (see below).
    RegOperation = std::make_unique<TRegOperation>(*FServices.autostart, FServices.executablePath);
    std::optional<QString> autostartError;
    try {
        cbxAutostart->setChecked(RegOperation->IsAutostart());
    } catch (const Exception& error) {
        autostartError = error.Message();
    }

    AlertBook = std::make_unique<TAlertBook>();
    cxAlarmViewSorting->setSourceModel(&AlertBook->DataSource());
    FAutoSave =
        std::make_unique<TAutoSave>([this] { return AlertBook->PrepareSave(DataFilePath()); });
    // The timer already runs and ticks inside the box's own event loop: the box waits until
    // the list and its data source are there for the tick.
    if (autostartError)
        Boxes::ShowError(*autostartError);

    // Hotkeys arrive as events of their own and run after the key event has been passed on.
    KeyboardHook = std::move(FServices.keyboardHook);
    if (KeyboardHook)
        KeyboardHook->Install([this](int message) {
            if (!FDetached)
                QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(message)));
        });

    SetupTimeShiftColumn();
    SetupAlerting();
    setWindowTitle(QStringLiteral("Corvane [%1]").arg(GetAppVersion()));

    // A load that fails is reported; the alerts read before the bad line stay and are listed at
    // once, and the window shows so that the user sees what happened.
    // Every change is saved a moment later, except the load at start-up, which writes nothing:
    // the book keeps quiet while it loads (and only then: a change made through a hotkey while
    // the load's error box is open is saved).
    connect(AlertBook.get(), &TAlertBook::Changed, FAutoSave.get(), &TAutoSave::ListChanged);
    const bool loaded = CommandBoundary::RunCommand([this] {
        const QSignalBlocker quiet(AlertBook.get());
        AlertBook->LoadFromFile(DataFilePath());
    });

    // Only an exact "/f" as the first argument shows the window; without a tray the window is
    // the only way to reach the program, and after a failed load the user must see it.
    FShowAtStart =
        !loaded || FServices.arguments.value(0) == QStringLiteral("/f") || !FServices.trayAvailable;
}

void TMainForm::CenterOnFirstShow() {
    if (FShownBefore)
        return;
    FShownBefore = true;
    // The platform window must exist for its frame to be known.
    winId();
    CenterOnDesktop(*this);
}

void TMainForm::ToggleMainWindow() {
    if (isVisible() && !isMinimized() && !IsOpenAlertDialogMinimized()) {
        hide();
        return;
    }
    ShowNormalInFront();
}

void TMainForm::ShowNormalInFront() {
    CenterOnFirstShow();
    // A window that was minimised and then hidden would come back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The dialog is modal to this window: shown without it, the window could not be used.
    RaiseOpenAlertDialog();
}

void TMainForm::TrayIcomDblClick() {
    ToggleMainWindow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    FormClose();
}

void TMainForm::FormClose() {
    hide();
}

bool TMainForm::WMQueryEndSession() {
    if (!AlertBook)
        return true;
    return CommandBoundary::RunCommand([this] { SaveNow(); });
}

void TMainForm::SaveNow() {
    FAutoSave->SaveNow();
}

void TMainForm::aTerminateExecute() {
    if (!AlertBook)
        return;
    if (!Boxes::Confirm(this, QStringLiteral("Confirm"),
                        QStringLiteral("Are you sure to quit program?")))
        return;
    CommandBoundary::RunCommand([this] { QuitAfterConfirmation(); });
}

void TMainForm::QuitAfterConfirmation() {
    // A failing save is shown and the program keeps running, so the user may quit again; but a
    // disk that stays full must not keep the user from quitting at all, so the user may then
    // quit without saving (No, the default, keeps the program running).
    if (!CommandBoundary::RunCommand([this] { SaveNow(); })) {
        if (!Boxes::Confirm(this, QStringLiteral("Confirm"),
                            QStringLiteral("Are you sure to quit program without saving?"),
                            Boxes::DefaultAnswer::No))
            return;
        FAutoSave->Stop();
    }
    // A failing autostart write leaves here with its error; nothing has been released and the
    // program keeps running.
    if (cbxAutostart->isChecked())
        RegOperation->StartUpAdd();
    else
        RegOperation->StarUpRemove();
    if (KeyboardHook)
        KeyboardHook->Remove();

    DetachFromWorkingState();
    RegOperation.reset();
    AlertBook.reset();
    EndProgram();
}

void TMainForm::DetachFromWorkingState() {
    if (FDetached)
        return;
    FDetached = true;
    if (FAutoSave)
        FAutoSave->Stop();
    Timer1->stop();
    AlertWndManager->CloseAll();
    cxAlarmViewSorting->setSourceModel(nullptr);
    const QList<QAction*> allActions = findChildren<QAction*>();
    for (QAction* action : allActions)
        action->setEnabled(false);
    // Every signal of the window's parts that would run one of its handlers: the timer, the
    // tray icon, the alert windows, the grid's buttons, the actions.
    const QList<QObject*> parts = findChildren<QObject*>();
    for (QObject* part : parts)
        disconnect(part, nullptr, this, nullptr);
    // Hotkeys already on their way.
    for (const int message : {platform::WM_SHOWHIDE, platform::WM_ADDTIMER, platform::WM_ADDCLOCK})
        QCoreApplication::removePostedEvents(this, message);
}

void TMainForm::EndProgram() {
    FEnded = true;
    QCoreApplication::exit(0);
}
