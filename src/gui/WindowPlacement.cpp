#include "gui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
// A window manager's frame becomes known only after the window has been put on screen, and no
// event says so; the minimum of the client area is therefore worked out again on the events that
// follow it (the window shows, moves, changes size, becomes active, repaints). Asking costs next
// to nothing.
class MinimumFrameKeeper final : public QObject {
public:
    MinimumFrameKeeper(QWidget& window, QSize minimum)
        : QObject(&window), FWindow(window), FMinimum(minimum) {
        window.installEventFilter(this);
        Apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &FWindow) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowActivate:
            case QEvent::UpdateRequest:
                Apply();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void Apply() {
        const QWindow* handle = FWindow.windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        const QSize minimum(std::max(0, FMinimum.width() - frame.left() - frame.right()),
                            std::max(0, FMinimum.height() - frame.top() - frame.bottom()));
        if (FWindow.minimumSize() != minimum)
            FWindow.setMinimumSize(minimum);
    }

    QWidget& FWindow;
    QSize FMinimum;
};
} // namespace

void CenterOnDesktop(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

void KeepFrameAtLeast(QWidget& window, QSize minimum) {
    new MinimumFrameKeeper(window, minimum); // a child of the window
}
