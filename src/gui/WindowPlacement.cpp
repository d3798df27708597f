#include "gui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QWindow* handle = window.windowHandle();
    const QMargins frameMargins = handle ? handle->frameMargins() : QMargins();
    QRect frame = window.geometry().marginsAdded(frameMargins);
    frame.moveCenter(screen->availableGeometry().center());
    // Told through the native window: the widget's own idea of its frame may still be the one
    // from before the window manager framed it.
    if (handle && !frameMargins.isNull())
        handle->setFramePosition(frame.topLeft());
    else
        window.move(frame.topLeft());
}

// Before a window is first on the screen its frame is not known, so the first centring places
// the client area alone, and the frame's caption bar then sits above the centre. This centres the
// window again, once, as soon as the window manager has told the frame, and then leaves. The frame
// arrives with no event of its own, so besides the window's events a short poll after the window
// shows asks for it; without a window manager it never comes, and the poll gives up.
class CentreWithFrame final : public QObject {
public:
    static constexpr QLatin1StringView Name{"corvaneCentreWithFrame"};
    static constexpr int PollInterval = 50;
    static constexpr int PollLimit = 100; // five seconds

    explicit CentreWithFrame(QWidget& window) : QObject(&window), FWindow(window) {
        setObjectName(Name);
        window.installEventFilter(this);
        FPoll.setInterval(PollInterval);
        connect(&FPoll, &QTimer::timeout, this, [this] {
            if (!TryCentre() && ++FPolls >= PollLimit)
                Finish();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &FWindow || FDone)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!FPoll.isActive())
                FPoll.start();
            TryCentre();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            TryCentre();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool TryCentre() {
        if (FDone || !FrameKnown(FWindow))
            return false;
        MoveFrameToCentre(FWindow);
        Finish();
        return true;
    }
    void Finish() {
        FDone = true;
        FPoll.stop();
        deleteLater();
    }

    QWidget& FWindow;
    QTimer FPoll;
    int FPolls = 0;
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
