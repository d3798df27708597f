// The main window's commands: add, edit and delete alerts, load, save, hide.

#include "gui/MainFrm.h"

#include "core/Clock.h"

#include <QWindow>
#include <algorithm>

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

// A load appends the file's alerts and numbers them by their line from 0. When alerts were
// already held, those numbers can repeat IDs in use, and edit and delete would then find the
// wrong alert; so the appended alerts get fresh IDs above every ID in use and NextID moves past
// them. This happens on every way out, also when the load stops at a bad line.
class FreshIDsForAppended {
public:
    explicit FreshIDsForAppended(TAlertList& list)
        : FList(list), FHeld(list.Count()), FFirstFree(list.NextID()) {
        for (int i = 0; i < FHeld; ++i)
            FFirstFree = std::max(FFirstFree, FList.Alerts(i)->ID() + 1);
    }
    ~FreshIDsForAppended() {
        if (FHeld == 0 || FList.Count() == FHeld)
            return;
        int ID = FFirstFree;
        for (int i = FHeld; i < FList.Count(); ++i)
            FList.Alerts(i)->SetID(ID++);
        FList.SetNextID(ID);
    }
    FreshIDsForAppended(const FreshIDsForAppended&) = delete;
    FreshIDsForAppended& operator=(const FreshIDsForAppended&) = delete;

private:
    TAlertList& FList;
    const int FHeld;
    int FFirstFree;
};

// The list position of the alert in the grid's focused row; none when no row is selected or
// its ID names no alert.
std::optional<int> SelectedAlertPosition(const TMainForm& form) {
    if (!form.AlertList)
        return {};
    const std::optional<int> ID = form.FocusedAlertID();
    if (!ID)
        return {};
    // IndexOfAlertID answers 0 for an ID that names no alert; that must not act on the first one.
    const int position = form.IndexOfAlertID(*ID);
    if (position >= form.AlertList->Count() || form.AlertList->Alerts(position)->ID() != *ID)
        return {};
    return position;
}
} // namespace

void TMainForm::aAddTimerExecute() {
    AddAlert(dmTimer);
}

void TMainForm::aAddClockExecute() {
    AddAlert(dmClock);
}

void TMainForm::aHideExecute() {
    ToggleMainWindow();
}

// After the quit sequence has released the list, a command that still arrives (a hotkey already
// on its way, say) does nothing.
void TMainForm::aSaveExecute() {
    if (!AlertList)
        return;
    AlertList->SaveToFile(DataFilePath());
}

void TMainForm::aLoadExecute() {
    if (!AlertList)
        return;
    const FreshIDsForAppended freshIDs(*AlertList);
    AlertList->LoadFromFile(DataFilePath());
    AlertDataSource->DataChanged();
}

void TMainForm::AddAlert(TAlertDialogMode mode) {
    if (RaiseOpenAlertDialog() || !AlertList)
        return;
    const OutOfTopBand outOfTopBand(*this);
    auto alert = std::make_unique<TAlert>(AlertList->NextID());
    if (ShowAlertDialog(*alert, mode, this)) {
        AlertList->Add(std::move(alert));
        AlertDataSource->DataChanged();
    }
}

void TMainForm::AddTimerAlert(int minutes, const QString& subject) {
    if (!AlertList)
        return;
    auto alert = std::make_unique<TAlert>(AlertList->NextID());
    alert->SetAlarmDateTimie(Clock::Now() + MinutesToTime(minutes));
    alert->SetTemat(subject);
    AlertList->Add(std::move(alert));
    AlertDataSource->DataChanged();
    // The program that asked for it ends at once and takes the alert to be on disk.
    aSaveExecute();
}

void TMainForm::EditAlert(TAlert& alert) {
    if (RaiseOpenAlertDialog())
        return;
    const OutOfTopBand outOfTopBand(*this);
    // The dialog fills a copy: while it is open an alert window can delete the alert, and then
    // the edit is dropped instead of being written into a freed alert.
    const qint64 serial = alert.Serial();
    TAlert edited(alert.ID());
    edited.SetAlarmDateTimie(alert.AlarmDateTimie());
    edited.SetTemat(alert.Temat());
    if (!ShowAlertDialog(edited, dmEdit, this))
        return;
    const int position = AlertList ? PositionOfSerial(*AlertList, serial) : -1;
    if (position < 0)
        return;
    AlertList->Alerts(position)->SetAlarmDateTimie(edited.AlarmDateTimie());
    AlertList->Alerts(position)->SetTemat(edited.Temat());
    AlertDataSource->DataChanged();
}

void TMainForm::aEditAlertExecute() {
    if (RaiseOpenAlertDialog())
        return;
    if (const auto position = SelectedAlertPosition(*this))
        EditAlert(*AlertList->Alerts(*position));
}

void TMainForm::aDeleteExecute() {
    if (const auto position = SelectedAlertPosition(*this)) {
        AlertList->Delete(*position);
        AlertDataSource->DataChanged();
    }
}
