// The global hotkeys' side of the main window: the three messages and what they do.

#include "gui/MainFrm.h"

#include <QEvent>

bool TMainForm::event(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case platform::WM_SHOWHIDE:
        WMShowHide();
        return true;
    case platform::WM_ADDTIMER:
        WMAddTimer();
        return true;
    case platform::WM_ADDCLOCK:
        WMAddClock();
        return true;
    default:
        return QMainWindow::event(event);
    }
}

void TMainForm::WMShowHide() {
    ToggleMainWindow();
}

void TMainForm::WMAddTimer() {
    aAddTimerExecute();
}

void TMainForm::WMAddClock() {
    aAddClockExecute();
}
