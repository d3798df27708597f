#pragma once
// Corvane's look: Qt's Fusion style with a light palette and a small style sheet for a flat
// toolbar, flat grid headers and light tabs. Applied once for the whole program.

class QApplication;

void ApplyFlatLook(QApplication& app);
