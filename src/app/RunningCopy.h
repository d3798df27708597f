#pragma once
// What the running copy does with the request of a later start: the plain starts show its main
// window, --toggle, --new-timer and --new-clock do what the hotkeys do, and --add adds its alert.

#include "app/CommandLine.h"

class TMainForm;

// Takes the request, and carries it out from the event loop once the channel has answered, so
// that a dialog it opens holds nothing up. False, and nothing done, when the program is ending.
bool ReceiveRequest(TMainForm& form, const CommandLine& request);

// The main window as the user last placed it: not minimised, shown, and in front.
void ShowInFront(TMainForm& form);
