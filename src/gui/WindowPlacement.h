#pragma once
// Where top-level windows appear, and how small they may be made.

#include <QSize>

class QWidget;

// Moves the window so that its frame is centred on the primary screen's work area; where the
// frame is not known yet, once more as soon as it is.
void CenterOnDesktop(QWidget& window);

// Keeps the whole window, frame and caption bar included, at least `minimum` in size, for the
// window's life.
void KeepFrameAtLeast(QWidget& window, QSize minimum);
