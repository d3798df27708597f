#pragma once
// For end-to-end tests: when CORVANE_STATE_FILE names a file, the program writes what it shows
// there (window visibility and geometry, the grid's rows in view order, the tray icon's place,
// open alert windows and dialogs, the stay-on-top state, the toolbar buttons' places) a few times a
// second, as "key=value" lines. Without that variable nothing runs.

class TMainForm;

namespace TestProbe {
void StartIfRequested(TMainForm& window);
}
