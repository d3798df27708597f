// Alerting in the main window: the 15-second check for due alerts and their pop-up windows, the
// time-shift buttons of the grid, and the colour of overdue rows.

#include "gui/MainFrm.h"

#include "core/Clock.h"
#include "gui/widgets/AlertWindowManager.h"

void TMainForm::Timer1Timer() {
    AlertDataSource->DataChanged();
    CheckAlerts();
}

void TMainForm::CheckAlerts() {}

bool TMainForm::AlertNotShown(int) const {
    return true;
}

void TMainForm::AlertWndManagerButtonClick(TAlertWindow*, int) {}

void TMainForm::SetupTimeShiftColumn() {}

void TMainForm::TimeShiftButtonClick(int) {}

std::optional<QColor> TMainForm::cxAlarmViewStylesGetContentStyle(int) const {
    return {};
}
