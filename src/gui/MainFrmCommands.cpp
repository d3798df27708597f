// The main window's commands: add, edit and delete alerts, load, save, hide.

#include "gui/MainFrm.h"

#include "core/Clock.h"
#include "gui/CommandBoundary.h"

#include <QWindow>

namespace {
// Puts the window into the stay-on-top band or takes it out. A visible window stays visible and
// keeps its place and focus: the native window is told directly instead of being re-created, which
// would hide it.
void SetStayOnTop(QWidget& window, bool on) {
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow* native = window.windowHandle()) {
        window.overrideWindowFlags(flags);
        native->setFlags(flags);
    } else {
        window.setWindowFlags(flags);
    }
}

// The main window is out of the stay-on-top band while the alert dialog is open, so that the
// dialog is not hidden behind it; it returns to the band on every way out.
class OutOfTopBand {
public:
    explicit OutOfTopBand(QWidget& window) : FWindow(window) { SetStayOnTop(FWindow, false); }
    ~OutOfTopBand() { SetStayOnTop(FWindow, true); }
    OutOfTopBand(const OutOfTopBand&) = delete;
    OutOfTopBand& operator=(const OutOfTopBand&) = delete;

private:
    QWidget& FWindow;
};

} // namespace

// After the quit sequence has released the working state, a command that still arrives (a
// hotkey already on its way, say) does nothing.

void TMainForm::aAddTimerExecute() {
    CommandBoundary::RunCommand([this] { AddAlert(dmTimer); });
}

void TMainForm::aAddClockExecute() {
    CommandBoundary::RunCommand([this] { AddAlert(dmClock); });
}

void TMainForm::aHideExecute() {
    ToggleMainWindow();
}

void TMainForm::aSaveExecute() {
    CommandBoundary::RunCommand([this] { Save(); });
}

void TMainForm::aLoadExecute() {
    CommandBoundary::RunCommand([this] { Load(); });
}

void TMainForm::aEditAlertExecute() {
    if (RaiseOpenAlertDialog())
        return;
    if (const auto position = FocusedAlertPosition())
        CommandBoundary::RunCommand([&] { EditAlert(AlertBook->Alert(*position)); });
}

void TMainForm::aDeleteExecute() {
    if (const auto position = FocusedAlertPosition())
        CommandBoundary::RunCommand([&] { AlertBook->Delete(*position); });
}

void TMainForm::Save() {
    if (AlertBook)
        SaveNow();
}

void TMainForm::Load() {
    if (AlertBook)
        AlertBook->LoadFromFile(DataFilePath());
}

void TMainForm::AddAlert(TAlertDialogMode mode) {
    if (RaiseOpenAlertDialog() || !AlertBook)
        return;
    const OutOfTopBand outOfTopBand(*this);
    auto alert = std::make_unique<TAlert>(AlertBook->NextID());
    if (ShowAlertDialog(*alert, mode, this) && AlertBook)
        AlertBook->Add(std::move(alert));
}

void TMainForm::AddTimerAlert(int minutes, const QString& subject) {
    if (!AlertBook)
        return;
    auto alert = std::make_unique<TAlert>(AlertBook->NextID());
    alert->SetAlarmDateTimie(Clock::Now() + MinutesToTime(minutes));
    alert->SetTemat(subject);
    AlertBook->Add(std::move(alert));
    // The program that asked for it ends at once and takes the alert to be on disk.
    aSaveExecute();
}

void TMainForm::EditAlert(const TAlert& alert) {
    if (RaiseOpenAlertDialog())
        return;
    const OutOfTopBand outOfTopBand(*this);
    // The dialog fills a copy: while it is open an alert window can delete the alert, and then
    // the edit is dropped instead of being written into a freed alert.
    const qint64 serial = alert.Serial();
    TAlert edited(alert.ID());
    edited.SetAlarmDateTimie(alert.AlarmDateTimie());
    edited.SetTemat(alert.Temat());
    if (ShowAlertDialog(edited, dmEdit, this) && AlertBook)
        AlertBook->Edit(serial, edited.AlarmDateTimie(), edited.Temat());
}
