#pragma once
// Pop-up alert windows: small frameless windows that stack up from the bottom-right corner of the
// screen's work area, never take the keyboard focus, and close by themselves unless pinned.
//
// A window that does not fit on the screen waits, as a plain record without any widget, until
// room frees; it counts as open all the same. So a thousand windows at once cost a thousand small
// records and only as many widgets as the screen shows.

#include "gui/widgets/TagCounts.h"

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
class TAlertPopup;
class TAlertWindowManager;

// One pop-up window, on the screen or waiting for room. The manager owns it; it stays valid until
// the event loop runs after it was closed.
class TAlertWindow {
public:
    TAlertWindow(TAlertWindowManager& manager, QString caption, QString text, int imageIndex);
    ~TAlertWindow();
    TAlertWindow(const TAlertWindow&) = delete;
    TAlertWindow& operator=(const TAlertWindow&) = delete;

    // What the program keeps in the window; 0 until it sets something.
    qint64 Tag() const { return FTag; }
    void SetTag(qint64 value);

    const QString& Caption() const { return FCaption; }
    const QString& Text() const { return FText; }
    int ImageIndex() const { return FImageIndex; }
    bool Pinned() const { return FPinned; }
    bool Closed() const { return FClosed; }
    // The window on the screen; null while it waits for room (and once closed).
    TAlertPopup* Popup() const { return FClosed ? nullptr : FPopup.get(); }

private:
    friend class TAlertWindowManager;
    TAlertWindowManager& FManager;
    QString FCaption;
    QString FText;
    int FImageIndex;
    qint64 FTag = 0;
    bool FPinned = false;
    bool FClosed = false;
    std::unique_ptr<TAlertPopup> FPopup;
};
Q_DECLARE_METATYPE(TAlertWindow*)

class TAlertWindowManager : public QObject {
    Q_OBJECT
public:
    // A button that every window carries below its text.
    struct WindowButton {
        QIcon image;
        QString hint;
    };

    explicit TAlertWindowManager(QObject* parent = nullptr);
    ~TAlertWindowManager() override;

    // Settings, applied to windows that appear afterwards.
    void SetWindowButtons(QList<WindowButton> buttons) { FButtons = std::move(buttons); }
    const QList<WindowButton>& WindowButtons() const { return FButtons; }
    void SetImages(QList<QIcon> images) { FImages = std::move(images); }
    QIcon Image(int index) const { return FImages.value(index); }
    // How long an unpinned window stays after it appeared or the pointer left it.
    void SetDisplayTime(int milliseconds) { FDisplayTime = milliseconds; }
    int DisplayTime() const { return FDisplayTime; }
    // Where the pointer is; by default the real pointer. Tests put it where they need it.
    void SetPointerSourceForTesting(std::function<QPoint()> source) {
        FPointerSource = std::move(source);
    }
    // The area the windows stack in; by default the primary screen's work area.
    void SetWorkArea(const QRect& area);
    QRect WorkArea() const;

    // Opens one more window (image index -1: no image). It appears at once when there is room,
    // else as soon as enough windows above it have closed.
    TAlertWindow* Show(const QString& caption, const QString& text, int imageIndex);

    // The windows open now, waiting ones included, in the order they were shown.
    int Count() const { return static_cast<int>(FItems.size()); }
    TAlertWindow* Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    // How many open windows carry that tag.
    int CountWithTag(qint64 tag) const { return FTagCounts.Count(tag); }
    // How many windows are on the screen.
    int VisibleCount() const;

    // Closes the window; the windows above it move down and a waiting one appears. While the
    // pointer is over the stack (or the place of a window that closed meanwhile), the windows
    // hold still and close up once it has left. A window already closed is left alone.
    void Close(TAlertWindow* window);
    // Closes every window at once, without any event.
    void CloseAll();

Q_SIGNALS:
    // A window button was pressed: 0 delete, 1 postpone.
    void ButtonClick(TAlertWindow* AAlertWindow, int AButtonIndex);

private:
    friend class TAlertWindow;
    friend class TAlertPopup;
    void TagChanged(qint64 from, qint64 to);
    void PinChanged(TAlertWindow& window, bool pinned);
    void ButtonPressed(TAlertWindow& window, int index);
    // Places the windows that fit, bottom up, and makes widgets for those that gained room.
    void Arrange();
    // The windows on the screen and the places they hold still for.
    QRegion StackRegion() const;
    QPoint PointerPosition() const;
    // Keeps the windows where they are until the pointer has left the stack.
    void Hold(const QRect& closedPlace);
    void FreeClosedLater();

    std::vector<std::unique_ptr<TAlertWindow>> FItems;
    std::vector<std::unique_ptr<TAlertWindow>> FClosing;
    TTagCounts FTagCounts;
    QList<WindowButton> FButtons;
    QList<QIcon> FImages;
    int FDisplayTime = 7000;
    QRect FWorkArea;
    bool FFreeScheduled = false;
    QRegion FHeldRegion;
    QTimer* FReleaseCheck = nullptr;
    std::function<QPoint()> FPointerSource;
};
