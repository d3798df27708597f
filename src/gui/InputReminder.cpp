#include "gui/InputReminder.h"

#include "core/uDAT.h"

TDateTime MinutesToTime(int minutes) {
    return minutes <= 0 ? 0 : MinutesSpan(minutes);
}

bool ShowAlertDialog(TAlert&, TAlertDialogMode) {
    return false;
}
