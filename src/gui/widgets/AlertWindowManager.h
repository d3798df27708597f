#pragma once
// Pop-up alert windows: small frameless windows that stack up from the bottom-right corner of the
// screen, never take the keyboard focus, and close by themselves unless pinned.

#include <QObject>
#include <QString>
#include <QWidget>

// One pop-up window; its Tag is set by the program right after it is shown.
class TAlertWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

private:
    int FTag = 0;
};

class TAlertWindowManager : public QObject {
    Q_OBJECT
public:
    explicit TAlertWindowManager(QObject* parent = nullptr);
    ~TAlertWindowManager() override;

    // The windows open now, waiting ones included.
    int Count() const { return 0; }

    // Closes every window at once, without any event.
    void CloseAll();

Q_SIGNALS:
    // A window button was pressed: 0 delete, 1 postpone.
    void ButtonClick(TAlertWindow* AAlertWindow, int AButtonIndex);
};
