#pragma once
// The on-screen form of one alert window: a frameless, always-on-top window that never takes the
// keyboard focus, with the caption in bold, the text, pin and close buttons in its caption row
// and the manager's window buttons below the text. The pin button shows whether the window is
// pinned. Unless pinned it closes itself when its display
// time has run out, counted from its appearance or from when the pointer last left it; a right
// click away from its buttons closes it too.

#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class TAlertWindow;
class TAlertWindowManager;

class TAlertPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int PopupWidth = 300;
    // The height of a window whose text is short; a longer text makes the window taller, up to
    // MaxPopupHeight, and beyond that the text is cut with an ellipsis and shown whole in a
    // tooltip.
    static constexpr int PopupHeight = 100;
    static constexpr int MaxPopupHeight = 240;

    TAlertPopup(TAlertWindow& window, TAlertWindowManager& manager);
    ~TAlertPopup() override;

    QAbstractButton* WindowButton(int index) const;
    QAbstractButton* PinButton() const { return FPin; }
    QAbstractButton* CloseButton() const { return FClose; }
    QLabel* CaptionLabel() const { return FCaptionLabel; }
    QLabel* TextLabel() const { return FTextLabel; }
    // Whether the text had to be cut to fit the tallest window.
    bool TextCut() const { return FTextCut; }
    // Whether the countdown to closing runs now.
    bool Counting() const { return FDisplayTimer.isActive(); }
    // How long that countdown lasts in all (or lasted, once stopped), in milliseconds.
    int CountdownLength() const { return FDisplayTimer.interval(); }

    // Starts the countdown again, unless the window is pinned or the pointer is over it.
    void RestartDisplayTime();
    // The window has been closed: from now on it reports nothing.
    void Detach();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseWindow();
    // Makes the window as tall as its text needs, within its limits, and cuts a text that does
    // not fit even then.
    void FitHeightToText(const QString& text);

    TAlertWindow* FWindow;
    TAlertWindowManager& FManager;
    QTimer FDisplayTimer;
    bool FHovered = false;
    bool FTextCut = false;
    QLabel* FCaptionLabel = nullptr;
    QLabel* FTextLabel = nullptr;
    QAbstractButton* FPin = nullptr;
    QAbstractButton* FClose = nullptr;
    QList<QAbstractButton*> FButtons;
};
