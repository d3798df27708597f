#pragma once
// The modal "New alert" / "Edit alert" dialog that fills an alert's alarm time and subject.

#include "core/DateTime.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TAlert;

enum TAlertDialogMode : std::uint8_t { dmTimer = 0, dmClock = 1, dmEdit = 2 };

// The dialog's form: a fixed box that stays on top, with a timer page and a clock page whose tabs
// are hidden. It is drawn for 500 x 90 at Tahoma 11 px; where the font in use needs more room, the
// fields move right and the form grows so that every text reads whole. It has no behaviour of its
// own; ShowAlertDialog drives it.
class TNewAlertFrm : public QDialog {
    Q_OBJECT
public:
    explicit TNewAlertFrm(QWidget* parent = nullptr);

    // The font families the form looks for, best first.
    static const QStringList TextFamilies;

    QPushButton* btnOK = nullptr;
    QTabWidget* pgcMainPager = nullptr;
    QWidget* cxTabSheet1 = nullptr; // timer page
    QWidget* cxTabSheet2 = nullptr; // clock page
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* teMessage = nullptr;
    QPushButton* cxButton2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLineEdit* teTimer = nullptr;
    QLabel* Label3 = nullptr;
    QTimeEdit* teHour = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* teHourMessage = nullptr;

private:
    // Gives every part the form's font and places the parts for the room that font needs.
    void ArrangeForFont();
};

// The dialog of the call to ShowAlertDialog that is running, nullptr when none is. There is one
// dialog at a time; tests reach the open dialog through it.
extern TNewAlertFrm* NewAlertFrm;

// The span of that many minutes as a fraction of a day; 0 for 0 or less.
TDateTime MinutesToTime(int minutes);

// Runs the dialog on a fresh form. True when the user confirmed with OK: the alert's alarm time
// and subject have then been set. False when cancelled: the alert is untouched. The caller keeps
// ownership of the alert. A minutes field that does not hold a number raises EConvertError and
// leaves the alert untouched. While a dialog is already open, a further call opens none: it
// brings the open one to the front and returns false. Given an owner, the dialog is modal to that
// window only, so that the program's other windows (the alert pop-ups) keep working meanwhile.
bool ShowAlertDialog(TAlert& alert, TAlertDialogMode mode, QWidget* owner = nullptr);

// Brings the open dialog back from the minimised state and to the front. False when no dialog is
// open.
bool RaiseOpenAlertDialog();

// Whether a dialog is open and minimised.
bool IsOpenAlertDialogMinimized();
