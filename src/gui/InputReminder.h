#pragma once
// The modal "New alert" / "Edit alert" dialog that fills an alert's alarm time and subject.

#include "core/DateTime.h"

#include <QDialog>
#include <cstdint>

class TAlert;

enum TAlertDialogMode : std::uint8_t { dmTimer = 0, dmClock = 1, dmEdit = 2 };

// The span of that many minutes as a fraction of a day; 0 for 0 or less.
TDateTime MinutesToTime(int minutes);

// Runs the dialog on a fresh form. True when the user confirmed with OK: the alert's alarm time
// and subject have then been set. False when cancelled: the alert is untouched. The caller keeps
// ownership of the alert.
bool ShowAlertDialog(TAlert& alert, TAlertDialogMode mode);
