#pragma once
// The main window: it owns the program's working state (the alert list and its grid view, the
// autostart operations, the hotkeys), lives hidden in the tray, and carries every command.
// Its behaviour is spread over files by concern: MainFrm.cpp (start-up, showing and hiding, the
// quit sequence and the end of the session), MainFrmLayout.cpp (what the window shows),
// MainFrmAlerts.cpp (the due-alert check, alert windows, time-shift buttons, overdue rows),
// MainFrmCommands.cpp (the commands) and MainFrmHotkeys.cpp (the global hotkeys).

#include "core/AlertDataSource.h"
#include "core/platform/AutostartStore.h"
#include "core/platform/KeyboardHook.h"
#include "core/platform/SessionEnd.h"
#include "core/platform/Sound.h"
#include "core/trayClass.h"
#include "core/uDAT.h"
#include "gui/InputReminder.h"

#include <QColor>
#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSortFilterProxyModel;
class QSystemTrayIcon;
class QTabWidget;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class TAlertWindow;
class TAlertWindowManager;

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

    // ---- working state, from FormCreate to the quit sequence
    std::unique_ptr<TRegOperation> RegOperation;
    std::unique_ptr<TAlertList> AlertList;
    std::unique_ptr<TAlertDataSource> AlertDataSource;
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
    QSortFilterProxyModel* cxAlarmViewSorting = nullptr;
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

    // ---- start-up, showing and hiding, ending (MainFrm.cpp)
    void ToggleMainWindow();
    void TrayIcomDblClick();
    // Saves the list because the session ends. True when the program may end.
    bool WMQueryEndSession();
    // The position of the last alert with that ID in AlertList, 0 when none.
    int IndexOfAlertID(int ID) const;

    // ---- the grid (MainFrmLayout.cpp)
    // The ID of the alert in the grid's focused row, read from the hidden ID column; nothing
    // when no row is selected. The grid may be sorted, so this is how a command finds its alert.
    std::optional<int> FocusedAlertID() const;

    // ---- commands (MainFrmCommands.cpp)
    void aTerminateExecute();
    void aAddTimerExecute();
    void aAddClockExecute();
    void aDeleteExecute();
    void aEditAlertExecute();
    void aLoadExecute();
    void aSaveExecute();
    void aHideExecute();
    void AddAlert(TAlertDialogMode mode);
    // Adds an alert due `minutes` from now with `subject`, without the dialog and without showing
    // the window (a request from the command line), and saves the list.
    void AddTimerAlert(int minutes, const QString& subject);
    void EditAlert(TAlert& alert);

    // ---- alerting (MainFrmAlerts.cpp)
    // Start-up of alerting: the alert windows' buttons and the check's interval.
    void SetupAlerting();
    void Timer1Timer();
    void CheckAlerts();
    // A window's tag is the Serial of the alert whose buttons it carries.
    bool AlertNotShown(qint64 tag) const;
    void AlertWndManagerButtonClick(TAlertWindow* AAlertWindow, int AButtonIndex);
    void SetupTimeShiftColumn();
    void TimeShiftButtonClick(int AButtonIndex);
    // The background of an overdue row's cells; nothing for any other row.
    std::optional<QColor> cxAlarmViewStylesGetContentStyle(int ARecordHandle) const;

    // ---- global hotkeys (MainFrmHotkeys.cpp)
    void WMShowHide();
    void WMAddTimer();
    void WMAddClock();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void BuildLayout();
    void FormClose();
    // The quit sequence after the confirmation: save, apply autostart, remove the hook, release.
    void QuitAfterConfirmation();
    // Cuts every path by which an event could reach the working state: the tick, the alert
    // windows, the grid, the tray icon, the actions and the hotkeys.
    void DetachFromWorkingState();
    // Tells the event loop to end, or main not to start it when start-up is still running.
    void EndProgram();
    void CenterOnFirstShow();

    Services FServices;
    bool FShowAtStart = false;
    bool FShownBefore = false;
    bool FDetached = false;
    bool FEnded = false;
};
