#include "gui/widgets/AlertWindowManager.h"

#include "gui/widgets/AlertPopup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int Margin = 4;
constexpr int Spacing = 4;
} // namespace

TAlertWindow::TAlertWindow(TAlertWindowManager& manager, QString caption, QString text,
                           int imageIndex)
    : FManager(manager), FCaption(std::move(caption)), FText(std::move(text)),
      FImageIndex(imageIndex) {}

TAlertWindow::~TAlertWindow() = default;

void TAlertWindow::SetTag(qint64 value) {
    if (!FClosed)
        FManager.TagChanged(FTag, value);
    FTag = value;
}

TAlertWindowManager::TAlertWindowManager(QObject* parent) : QObject(parent) {}

TAlertWindowManager::~TAlertWindowManager() = default;

void TAlertWindowManager::SetWorkArea(const QRect& area) {
    FWorkArea = area;
    Arrange();
}

QRect TAlertWindowManager::WorkArea() const {
    if (FWorkArea.isValid())
        return FWorkArea;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 800, 600);
}

TAlertWindow* TAlertWindowManager::Show(const QString& caption, const QString& text,
                                        int imageIndex) {
    FItems.push_back(std::make_unique<TAlertWindow>(*this, caption, text, imageIndex));
    TAlertWindow* window = FItems.back().get();
    FTagCounts.Add(window->Tag());
    // Only a window that finds room becomes a widget; the others wait as records, in order, so
    // a window behind one that waits waits too.
    const bool oneWaits = FItems.size() > 1 && !FItems[FItems.size() - 2]->FPopup;
    if (!oneWaits)
        Arrange();
    return window;
}

int TAlertWindowManager::VisibleCount() const {
    return static_cast<int>(std::count_if(
        FItems.begin(), FItems.end(), [](const auto& item) { return item->FPopup != nullptr; }));
}

void TAlertWindowManager::TagChanged(qint64 from, qint64 to) {
    FTagCounts.Remove(from);
    FTagCounts.Add(to);
}

void TAlertWindowManager::PinChanged(TAlertWindow& window, bool pinned) {
    window.FPinned = pinned;
}

void TAlertWindowManager::ButtonPressed(TAlertWindow& window, int index) {
    Q_EMIT ButtonClick(&window, index);
}

void TAlertWindowManager::Close(TAlertWindow* window) {
    if (!window || window->FClosed)
        return;
    const auto found = std::find_if(FItems.begin(), FItems.end(),
                                    [window](const auto& item) { return item.get() == window; });
    if (found == FItems.end())
        return;
    window->FClosed = true;
    FTagCounts.Remove(window->Tag());
    if (window->FPopup) {
        // With the pointer on the stack, the windows hold still, so that the next click lands
        // where the user aims; the place of this window counts as part of the stack meanwhile.
        if (StackRegion().contains(PointerPosition()))
            Hold(window->FPopup->geometry());
        window->FPopup->Detach();
        window->FPopup->hide();
    }
    // The caller may still hold the window (a button handler closes its own window): it is
    // freed once the event loop runs again.
    FClosing.push_back(std::move(*found));
    FItems.erase(found);
    FreeClosedLater();
    Arrange();
}

QRegion TAlertWindowManager::StackRegion() const {
    QRegion region = FHeldRegion;
    for (const auto& item : FItems)
        if (item->FPopup && item->FPopup->isVisible())
            region += item->FPopup->geometry();
    return region;
}

QPoint TAlertWindowManager::PointerPosition() const {
    return FPointerSource ? FPointerSource() : QCursor::pos();
}

void TAlertWindowManager::Hold(const QRect& closedPlace) {
    FHeldRegion += closedPlace;
    if (!FReleaseCheck) {
        FReleaseCheck = new QTimer(this);
        FReleaseCheck->setInterval(150);
        connect(FReleaseCheck, &QTimer::timeout, this, [this] {
            if (StackRegion().contains(PointerPosition()))
                return;
            FReleaseCheck->stop();
            FHeldRegion = QRegion();
            Arrange();
        });
    }
    FReleaseCheck->start();
}

void TAlertWindowManager::CloseAll() {
    for (auto& item : FItems) {
        item->FClosed = true;
        if (item->FPopup) {
            item->FPopup->Detach();
            item->FPopup->hide();
        }
        FClosing.push_back(std::move(item));
    }
    FItems.clear();
    FTagCounts.Clear();
    FHeldRegion = QRegion();
    if (FReleaseCheck)
        FReleaseCheck->stop();
    FreeClosedLater();
}

void TAlertWindowManager::FreeClosedLater() {
    if (FFreeScheduled)
        return;
    FFreeScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FFreeScheduled = false;
            FClosing.clear();
        },
        Qt::QueuedConnection);
}

void TAlertWindowManager::Arrange() {
    const QRect area = WorkArea();
    const int x = area.right() + 1 - Margin - TAlertPopup::PopupWidth;
    const int top = area.top() + Margin;
    const bool held = !FHeldRegion.isEmpty();
    // Held, the windows on the screen stay where they are and new ones go above all of them;
    // else the windows stack up from the bottom with no gaps.
    int bottom = area.bottom() + 1 - Margin;
    if (held)
        bottom = std::min(bottom, StackRegion().boundingRect().top() - Spacing);
    size_t i = 0;
    for (; i < FItems.size(); ++i) {
        TAlertWindow& window = *FItems[i];
        if (held && window.FPopup)
            continue;
        const bool fresh = !window.FPopup;
        if (fresh)
            window.FPopup = std::make_unique<TAlertPopup>(window, *this);
        const int height = window.FPopup->height();
        // The first window always shows, however small the screen.
        if (bottom - height < top && i > 0)
            break;
        const QPoint place(x, bottom - height);
        if (window.FPopup->pos() != place)
            window.FPopup->move(place);
        if (fresh) {
            window.FPopup->show();
            window.FPopup->RestartDisplayTime();
        }
        bottom -= height + Spacing;
    }
    // Those that found no room wait again (where the work area has shrunk, also some that were
    // on the screen).
    for (; i < FItems.size(); ++i)
        FItems[i]->FPopup.reset();
}
