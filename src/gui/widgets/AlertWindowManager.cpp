#include "gui/widgets/AlertWindowManager.h"

#include "gui/widgets/AlertPopup.h"

#include <QGuiApplication>
#include <QScreen>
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

int TAlertWindowManager::Capacity() const {
    const int fit = (WorkArea().height() - Margin) / (TAlertPopup::PopupHeight + Spacing);
    return std::max(1, fit);
}

TAlertWindow* TAlertWindowManager::Show(const QString& caption, const QString& text,
                                        int imageIndex) {
    FItems.push_back(std::make_unique<TAlertWindow>(*this, caption, text, imageIndex));
    TAlertWindow* window = FItems.back().get();
    FTagCounts.Add(window->Tag());
    // Only a window that finds room becomes a widget; the others wait as records.
    if (Count() <= Capacity())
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
    const int shown = std::min(Capacity(), Count());
    const int x = area.right() + 1 - Margin - TAlertPopup::PopupWidth;
    for (int i = 0; i < shown; ++i) {
        TAlertWindow& window = *FItems[static_cast<size_t>(i)];
        const QPoint place(x, area.bottom() + 1 - Margin - (i + 1) * TAlertPopup::PopupHeight -
                                  i * Spacing);
        if (!window.FPopup) {
            window.FPopup = std::make_unique<TAlertPopup>(window, *this);
            window.FPopup->move(place);
            window.FPopup->show();
            window.FPopup->RestartDisplayTime();
        } else if (window.FPopup->pos() != place) {
            window.FPopup->move(place);
        }
    }
    // Where the work area has shrunk, the windows that no longer fit wait again.
    for (size_t i = static_cast<size_t>(shown); i < FItems.size() && FItems[i]->FPopup; ++i)
        FItems[i]->FPopup.reset();
}
