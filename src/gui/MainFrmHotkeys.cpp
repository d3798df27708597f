// The global hotkeys' side of the main window: the three messages and what they do. The hook
// queues them as events of their own, so each action runs after the hook's callback returned.
// A message still on its way when the quit sequence has released the working state does
// nothing.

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
    if (AlertBook)
        ToggleMainWindow();
}

void TMainForm::WMAddTimer() {
    if (AlertBook)
        aAddTimerExecute();
}

void TMainForm::WMAddClock() {
    if (AlertBook)
        aAddClockExecute();
}
