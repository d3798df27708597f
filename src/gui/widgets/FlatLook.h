#pragma once
// Corvane's look: Qt's Fusion style with a small style sheet for a flat toolbar, flat grid
// headers and light tabs. On a light desktop palette it brings its own light tints; a dark
// desktop palette is kept, and the style sheet's colours follow whichever palette is in use.
// Applied once for the whole program.

#include <QColor>

class QApplication;

void ApplyFlatLook(QApplication& app);

// A text colour that reads well on that background.
QColor ReadableTextOn(const QColor& background);
