#pragma once
// The tests' narrow way into a main window: the working state (the alert book) and the parts a
// person would see, click or type into. The window keeps them private and lets this struct in as
// a friend; tests otherwise drive it through its commands.

#include "gui/AutoSave.h"
#include "gui/MainFrm.h"
#include "gui/widgets/GridSorting.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;

struct TMainFormTestAccess {
    explicit TMainFormTestAccess(const TMainForm& form) : F(form) {}

    // ---- working state; empty once the quit sequence has released it
    TAlertBook* Book() const { return F.AlertBook.get(); }
    // The list as the book holds it, read-only: changes go through the book so that the grid and
    // the book's listeners hear of them.
    const TAlertList* AlertList() const { return F.AlertBook ? &F.AlertBook->List() : nullptr; }
    TAlertDataSource* AlertDataSource() const {
        return F.AlertBook ? &F.AlertBook->DataSource() : nullptr;
    }
    // The list itself, for a test that changes it behind the grid's back (as nothing in the program
    // does) to see how the window copes with a grid that has not re-read yet.
    TAlertList& ListBehindTheGrid() const { return const_cast<TAlertList&>(F.AlertBook->List()); }
    TRegOperation* RegOperation() const { return F.RegOperation.get(); }
    bool HasWorkingState() const { return F.AlertBook && F.RegOperation; }

    // ---- what the person sees and uses
    QTableView* cxAlarmView() const { return F.cxAlarmView; }
    TGridSorting* cxAlarmViewSorting() const { return F.cxAlarmViewSorting; }
    TAlertWindowManager* AlertWndManager() const { return F.AlertWndManager; }
    QCheckBox* cbxAutostart() const { return F.cbxAutostart; }
    QTimer* Timer1() const { return F.Timer1; }
    QSystemTrayIcon* TrayIcom() const { return F.TrayIcom; }
    QToolBar* dxBarManager1Bar1() const { return F.dxBarManager1Bar1; }
    QToolButton* dxBarButton(int number) const {
        QToolButton* const buttons[] = {F.dxBarButton1, F.dxBarButton2, F.dxBarButton3,
                                        F.dxBarButton4, F.dxBarButton5};
        return buttons[number - 1];
    }
    QTabWidget* cxPageControl1() const { return F.cxPageControl1; }
    QWidget* cxTabSheet(int number) const {
        QWidget* const sheets[] = {F.cxTabSheet1, F.cxTabSheet2, F.cxTabSheet3, F.cxTabSheet4};
        return sheets[number - 1];
    }
    QGroupBox* GroupBox1() const { return F.GroupBox1; }
    QLabel* HTMLabel1() const { return F.HTMLabel1; }
    QLabel* HTMLabel2() const { return F.HTMLabel2; }
    QAction* aTerminate() const { return F.aTerminate; }
    QAction* aAddTimer() const { return F.aAddTimer; }
    QAction* aAddClock() const { return F.aAddClock; }
    QAction* aDelete() const { return F.aDelete; }
    QAction* aEditAlert() const { return F.aEditAlert; }
    QAction* aLoad() const { return F.aLoad; }
    QAction* aSave() const { return F.aSave; }
    QAction* aHide() const { return F.aHide; }

    // ---- how the grid finds its alert, and how it colours a row
    std::optional<int> FocusedAlertID() const { return F.FocusedAlertID(); }
    std::optional<QColor> ContentStyle(int position) const {
        return F.cxAlarmViewStylesGetContentStyle(position);
    }

    // ---- saving
    // Whether a change still waits for its automatic save to be made or written.
    bool SavePending() const { return F.FAutoSave && F.FAutoSave->Pending(); }

private:
    const TMainForm& F;
};

inline TMainFormTestAccess UI(const TMainForm& form) {
    return TMainFormTestAccess(form);
}
