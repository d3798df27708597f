// Alerting in the main window: the 15-second check for due alerts and their pop-up windows, the
// time-shift buttons of the grid, and the colour of overdue rows.
//
// An alert window names its alert by the alert's Serial, which no other alert ever carries, and
// not by a list position or an ID: positions move when an alert is deleted and IDs can repeat, so
// either could make a window's buttons act on an alert other than the one it shows. A window
// whose alert is gone only closes.

#include "gui/MainFrm.h"

#include "core/Clock.h"
#include "gui/CommandBoundary.h"
#include "gui/widgets/AlertWindowManager.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/ImageList.h"
#include "gui/widgets/TimeShiftDelegate.h"

#include <QTableView>
#include <QTimer>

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
    if (!AlertBook)
        return;
    AlertBook->Refresh();
    CheckAlerts();
}

void TMainForm::CheckAlerts() {
    if (!AlertBook)
        return;
    // One instant for the whole pass: every alert is judged against the same "now".
    const auto due =
        AlertBook->CheckAlerts(Clock::Now(), [this](qint64 tag) { return AlertNotShown(tag); });
    for (const TAlertBook::TDueAlert& alert : due) {
        TAlertWindow* window = AlertWndManager->Show(QStringLiteral("Corvane"), alert.subject, -1);
        window->SetTag(alert.tag);
        if (FServices.sound)
            FServices.sound->PlayExclamation();
    }
}

bool TMainForm::AlertNotShown(qint64 tag) const {
    return AlertWndManager->CountWithTag(tag) == 0;
}

void TMainForm::AlertWndManagerButtonClick(TAlertWindow* AAlertWindow, int AButtonIndex) {
    // A postpone beyond the calendar the data file can hold is refused with the error box; the
    // window closes all the same.
    CommandBoundary::RunCommand([&] {
        if (AlertBook && AButtonIndex == 0)
            AlertBook->DeleteShown(AAlertWindow->Tag());
        else if (AlertBook && AButtonIndex == 1)
            AlertBook->Postpone(AAlertWindow->Tag());
    });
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
    if (!AlertBook)
        return;
    // The grid may be sorted: the focused row names its alert by the ID in the hidden column.
    const std::optional<int> ID = IDOfRow(cxAlarmView->currentIndex());
    const std::optional<int> minutes = TAlertBook::TimeShiftMinutes(AButtonIndex);
    bool shifted = false;
    CommandBoundary::RunCommand(
        [&] { shifted = ID && minutes && AlertBook->TimeShift(*ID, *minutes); });
    if (shifted)
        return;
    // Nothing shifted: the grid re-reads all the same, as after every press.
    AlertBook->Refresh();
}

std::optional<QColor> TMainForm::cxAlarmViewStylesGetContentStyle(int ARecordHandle) const {
    // Against the instant of the grid's last refresh, read once for all rows: a row turns red at
    // the refresh that first finds its alert due.
    if (AlertBook && AlertBook->IsOverdue(ARecordHandle, AlertBook->DataSource().RefreshInstant()))
        return QColor(255, 179, 179);
    return {};
}
