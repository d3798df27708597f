// Alerting in the main window: the 15-second check for due alerts and their pop-up windows, the
// time-shift buttons of the grid, and the colour of overdue rows.
//
// An alert window names its alert by the alert's Serial, which no other alert ever carries, and
// not by a list position or an ID: positions move when an alert is deleted and IDs can repeat, so
// either could make a window's buttons act on an alert other than the one it shows. A window
// whose alert is gone only closes.

#include "gui/MainFrm.h"

#include "core/Clock.h"
#include "gui/widgets/AlertWindowManager.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/ImageList.h"
#include "gui/widgets/TimeShiftDelegate.h"

#include <QHash>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {
constexpr int TimeShiftMinutes[] = {-5, -10, 5, 10};

// IndexOfAlertID for every ID of a list at once: the last position that carries each ID, made
// in one pass. IDs are handed out one after another, so a table indexed by ID serves them; an ID
// far outside the list's size goes to a hash.
class TLastPositionOfID {
public:
    explicit TLastPositionOfID(const TAlertList& list)
        : FLimit(4 * static_cast<qint64>(list.Count()) + 1024) {
        FTable.resize(static_cast<size_t>(std::clamp<qint64>(list.NextID(), 0, FLimit)), 0);
        for (int i = 0; i < list.Count(); ++i) {
            const int ID = list.GetAlert(i)->ID();
            if (ID >= 0 && ID < FLimit) {
                if (static_cast<size_t>(ID) >= FTable.size())
                    FTable.resize(static_cast<size_t>(ID) + 1, 0);
                FTable[static_cast<size_t>(ID)] = i;
            } else {
                FHash.insert(ID, i);
            }
        }
    }
    // 0 for an ID that no alert carries, as IndexOfAlertID answers.
    int Find(int ID) const {
        if (ID >= 0 && ID < FLimit)
            return static_cast<size_t>(ID) < FTable.size() ? FTable[static_cast<size_t>(ID)] : 0;
        return FHash.value(ID);
    }

private:
    qint64 FLimit;
    std::vector<int> FTable;
    QHash<int, int> FHash;
};
} // namespace

void TMainForm::SetupAlerting() {
    AlertWndManager->SetWindowButtons(
        {{cxImageList1(3), QStringLiteral("Delete")}, {cxImageList1(7), QString()}});
    // Tests of the whole program shorten the wait for the first check; nothing else sets this.
    bool valid = false;
    const int interval = qEnvironmentVariableIntValue("CORVANE_CHECK_INTERVAL_MS", &valid);
    if (valid && interval > 0)
        Timer1->setInterval(interval);
}

void TMainForm::Timer1Timer() {
    AlertDataSource->DataChanged();
    CheckAlerts();
}

void TMainForm::CheckAlerts() {
    const TAlertList& list = *AlertList;
    const int count = list.Count();
    // One instant for the whole pass: every alert is judged against the same "now".
    const TDateTime now = Clock::Now();
    // The last position of each ID, made at the first due alert: one pass in all, where asking
    // IndexOfAlertID for every due alert would scan the list again and again.
    std::optional<TLastPositionOfID> lastOfID;
    for (int i = 0; i < count; ++i) {
        const TAlert& visited = *list.GetAlert(i);
        if (!(now > visited.AlarmDateTimie()))
            continue;
        if (!lastOfID)
            lastOfID.emplace(list);
        // Alerts that share an ID get one window, whose buttons act on the last of them.
        const qint64 tag = list.GetAlert(lastOfID->Find(visited.ID()))->Serial();
        if (!AlertNotShown(tag))
            continue;
        TAlertWindow* window =
            AlertWndManager->Show(QStringLiteral("Corvane"), visited.Temat(), -1);
        window->SetTag(tag);
        if (FServices.sound)
            FServices.sound->PlayExclamation();
    }
}

bool TMainForm::AlertNotShown(qint64 tag) const {
    return AlertWndManager->CountWithTag(tag) == 0;
}

void TMainForm::AlertWndManagerButtonClick(TAlertWindow* AAlertWindow, int AButtonIndex) {
    const int position = AlertList ? PositionOfSerial(*AlertList, AAlertWindow->Tag()) : -1;
    if (position >= 0 && AButtonIndex == 0) {
        AlertList->Delete(position);
        AlertDataSource->DataChanged();
    } else if (position >= 0 && AButtonIndex == 1) {
        TAlert& alert = *AlertList->Alerts(position);
        alert.SetAlarmDateTimie(alert.AlarmDateTimie() + MinutesSpan(5));
        AlertDataSource->DataChanged();
    }
    AlertWndManager->Close(AAlertWindow);
}

void TMainForm::SetupTimeShiftColumn() {
    auto* buttons = new TTimeShiftDelegate(
        {QStringLiteral("-5"), QStringLiteral("-10"), QStringLiteral("+5"), QStringLiteral("+10")},
        cxAlarmView);
    cxAlarmView->setItemDelegateForColumn(TAlertDataSource::ColumnButtons, buttons);
    connect(buttons, &TTimeShiftDelegate::ButtonClick, this, &TMainForm::TimeShiftButtonClick);
    // A sorted grid keeps its rows in place under a pressed button until the pointer leaves it,
    // so that a second click lands on the same alert.
    if (auto* grid = qobject_cast<TGridView*>(cxAlarmView))
        connect(buttons, &TTimeShiftDelegate::ButtonPressed, grid,
                &TGridView::HoldOrderWhilePointerIn);
}

void TMainForm::TimeShiftButtonClick(int AButtonIndex) {
    // The grid may be sorted: the focused row names its alert by the ID in the hidden column.
    const QModelIndex focused = cxAlarmView->currentIndex();
    if (focused.isValid() && AButtonIndex >= 0 && AButtonIndex < 4) {
        const int ID = cxAlarmView->model()
                           ->index(focused.row(), TAlertDataSource::ColumnID)
                           .data(Qt::EditRole)
                           .toInt();
        const int index = IndexOfAlertID(ID);
        // IndexOfAlertID also answers 0 when no alert carries the ID.
        if (index < AlertList->Count() && AlertList->Alerts(index)->ID() == ID) {
            TAlert& alert = *AlertList->Alerts(index);
            alert.SetAlarmDateTimie(alert.AlarmDateTimie() +
                                    MinutesSpan(TimeShiftMinutes[AButtonIndex]));
        }
    }
    AlertDataSource->DataChanged();
}

std::optional<QColor> TMainForm::cxAlarmViewStylesGetContentStyle(int ARecordHandle) const {
    if (!AlertList || ARecordHandle < 0 || ARecordHandle >= AlertList->Count())
        return {};
    // Against the instant of the grid's last refresh, read once for all rows: a row turns red at
    // the refresh that first finds its alert due.
    const TDateTime now = AlertDataSource ? AlertDataSource->RefreshInstant() : Clock::Now();
    if (AlertList->Alerts(ARecordHandle)->AlarmDateTimie() < now)
        return QColor(255, 179, 179);
    return {};
}
