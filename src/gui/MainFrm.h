#pragma once
// The main window: it lives hidden in the tray, shows the alert list, and carries every command.
// The working state and its rules live in TAlertBook (core); this window wires the book to its
// widgets, the alert windows, the timer, the tray icon and the hotkeys, and nothing more.
// Its behaviour is spread over files by concern: MainFrm.cpp (start-up, showing and hiding, the
// quit sequence and the end of the session), MainFrmLayout.cpp (what the window shows),
// MainFrmAlerts.cpp (the due-alert check, alert windows, time-shift buttons, overdue rows),
// MainFrmCommands.cpp (the commands) and MainFrmHotkeys.cpp (the global hotkeys).
//
// A command run from an event (action, button, hotkey) goes through the command boundary
// (CommandBoundary.h): its error shows the error box and goes no further.

#include "core/AlertBook.h"
#include "core/platform/AutostartStore.h"
#include "core/platform/KeyboardHook.h"
#include "core/platform/SessionEnd.h"
#include "core/platform/Sound.h"
#include "core/trayClass.h"
#include "gui/InputReminder.h"

#include <QColor>
#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QModelIndex;
class TGridSorting;
class QSystemTrayIcon;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class TAlertWindow;
class TAlertWindowManager;
class TAutoSave;
struct TMainFormTestAccess;
class TTestProbe;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The operating-system services the window works with: the program passes the real ones,
    // tests pass fakes.
    struct Services {
        std::unique_ptr<platform::Sound> sound;
        std::unique_ptr<platform::KeyboardHook> keyboardHook;
        std::unique_ptr<platform::AutostartStore> autostart;
        std::unique_ptr<platform::SessionEnd> sessionEnd;
        QString appDir;             // the folder of alert.data, ending with a separator
        QString executablePath;     // what the autostart entry starts
        QStringList arguments;      // the command line after the program's name
        bool trayAvailable = false; // whether the desktop has a system tray for the icon
    };

    explicit TMainForm(Services services, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Whether start-up decided to show the window when the event loop starts.
    bool ShowAtStart() const { return FShowAtStart; }
    // Whether the program has been told to end (a confirmed quit, or the end of the session).
    bool Ended() const { return FEnded; }
    QString DataFilePath() const;

    // ---- commands (MainFrmCommands.cpp). Each runs through the command boundary: an error
    // shows the error box and leaves the working state as it was. After the quit sequence has
    // released the working state, a command does nothing.
    void aTerminateExecute();
    void aAddTimerExecute();
    void aAddClockExecute();
    void aDeleteExecute();
    void aEditAlertExecute();
    void aLoadExecute();
    void aSaveExecute();
    void aHideExecute();
    // Adds an alert due `minutes` from now with `subject`, without the dialog and without showing
    // the window (a request from the command line), and saves the list.
    void AddTimerAlert(int minutes, const QString& subject);

    // ---- start-up, showing and hiding, ending (MainFrm.cpp)
    // Hides the window when it is shown, else shows it as ShowNormalInFront does. A minimised
    // window, or one whose open alert dialog is minimised, counts as not shown.
    void ToggleMainWindow();
    // Shows the window, out of the minimised state and in front of the others, and brings an
    // open alert dialog back with it. Every way of showing the window ends here.
    void ShowNormalInFront();
    void TrayIcomDblClick();
    // Saves the list because the session ends. True when the program may end.
    bool WMQueryEndSession();

    // ---- alerting (MainFrmAlerts.cpp)
    // The tick: the grid re-reads its rows (overdue colours move with the clock), then the check.
    void Timer1Timer();
    // Opens a window for each due alert that has none, with a sound.
    void CheckAlerts();
    // A window's tag is the Serial of the alert whose buttons it carries.
    bool AlertNotShown(qint64 tag) const;
    void TimeShiftButtonClick(int AButtonIndex);

    // ---- global hotkeys (MainFrmHotkeys.cpp)
    void WMShowHide();
    void WMAddTimer();
    void WMAddClock();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend struct TMainFormTestAccess;
    friend class TTestProbe;

    void FormCreate();
    void BuildLayout();
    void BuildActions();
    void BuildToolbar();
    void BuildPages();
    void BuildInfoPages();
    void BuildNonVisualParts();
    void FormClose();
    // The quit sequence after the confirmation: save, apply autostart, remove the hook, release.
    void QuitAfterConfirmation();
    // Cuts every path by which an event could reach the working state: the timer, the alert
    // windows, the grid, the tray icon, the actions and the hotkeys.
    void DetachFromWorkingState();
    // Tells the event loop to end, or main not to start it when start-up is still running.
    void EndProgram();
    void CenterOnFirstShow();
    // Saves the list now through the one writer; raises the save's error.
    void SaveNow();

    // The commands' work; their errors leave them (the public commands catch them).
    void AddAlert(TAlertDialogMode mode);
    void EditAlert(const TAlert& alert);
    void Load();
    void Save();

    // ---- the grid (MainFrmLayout.cpp)
    // The ID in the hidden ID column of the grid's row; nothing for an invalid index.
    std::optional<int> IDOfRow(const QModelIndex& index) const;
    // The ID of the alert in the grid's focused row; nothing when no row is selected. The grid
    // may be sorted, so this is how a command finds its alert.
    std::optional<int> FocusedAlertID() const;
    // The list position of the alert in the focused row; nothing when no row is selected or its
    // ID names no alert.
    std::optional<int> FocusedAlertPosition() const;

    // ---- alerting (MainFrmAlerts.cpp)
    // Start-up of alerting: the alert windows' buttons and the check's interval.
    void SetupAlerting();
    void AlertWndManagerButtonClick(TAlertWindow* AAlertWindow, int AButtonIndex);
    void SetupTimeShiftColumn();
    // The background of an overdue row's cells; nothing for any other row.
    std::optional<QColor> cxAlarmViewStylesGetContentStyle(int ARecordHandle) const;

    // ---- working state, from FormCreate to the quit sequence
    std::unique_ptr<TRegOperation> RegOperation;
    std::unique_ptr<TAlertBook> AlertBook;
    std::unique_ptr<platform::KeyboardHook> KeyboardHook;

    // ---- components (MainFrmLayout.cpp builds them)
    QToolBar* dxBarManager1Bar1 = nullptr;
    QToolButton* dxBarButton1 = nullptr;
    QToolButton* dxBarButton2 = nullptr;
    QToolButton* dxBarButton3 = nullptr;
    QToolButton* dxBarButton4 = nullptr;
    QToolButton* dxBarButton5 = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QWidget* cxTabSheet1 = nullptr;
    QWidget* cxTabSheet2 = nullptr;
    QWidget* cxTabSheet4 = nullptr;
    QWidget* cxTabSheet3 = nullptr;
    QTableView* cxAlarmView = nullptr;
    TGridSorting* cxAlarmViewSorting = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* HTMLabel2 = nullptr;
    QCheckBox* cbxAutostart = nullptr;
    QLabel* HTMLabel1 = nullptr;
    QSystemTrayIcon* TrayIcom = nullptr;
    QTimer* Timer1 = nullptr;
    TAlertWindowManager* AlertWndManager = nullptr;
    QAction* aTerminate = nullptr;
    QAction* aAddTimer = nullptr;
    QAction* aAddClock = nullptr;
    QAction* aDelete = nullptr;
    QAction* aEditAlert = nullptr;
    QAction* aLoad = nullptr;
    QAction* aSave = nullptr;
    QAction* aHide = nullptr;

    Services FServices;
    // Every save of the list goes through it; a change to the list is saved a moment later.
    std::unique_ptr<TAutoSave> FAutoSave;
    bool FShowAtStart = false;
    bool FShownBefore = false;
    bool FDetached = false;
    bool FEnded = false;
};
