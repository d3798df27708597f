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

bool FrameKnown(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && !handle->frameMargins().isNull();
}

void MoveFrameToCentre(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

// Before a window is first on the screen its frame is not known, so the first centring places
// the client area alone, and the frame's caption bar then sits above the centre. This centres the
// window again, once, as soon as the window manager has told the frame, and then leaves.
class CentreWithFrame final : public QObject {
public:
    explicit CentreWithFrame(QWidget& window) : QObject(&window), FWindow(window) {
        setObjectName(Name);
        window.installEventFilter(this);
    }
    static constexpr QLatin1StringView Name{"corvaneCentreWithFrame"};

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &FWindow || FDone)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            if (FrameKnown(FWindow)) {
                FDone = true;
                MoveFrameToCentre(FWindow);
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget& FWindow;
    bool FDone = false;
};
} // namespace

void CenterOnDesktop(QWidget& window) {
    MoveFrameToCentre(window);
    if (!FrameKnown(window) &&
        !window.findChild<QObject*>(CentreWithFrame::Name, Qt::FindDirectChildrenOnly))
        new CentreWithFrame(window); // a child of the window
}

void KeepFrameAtLeast(QWidget& window, QSize minimum) {
    new MinimumFrameKeeper(window, minimum); // a child of the window
}
