// What the main window shows: toolbar, pages, the alert grid, the shortcut list, the autostart
// box, the About text, and the non-visual parts (tray icon, timer, actions, alert windows).

#include "gui/MainFrm.h"

#include "gui/widgets/AlertWindowManager.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QAction* MakeAction(QWidget* owner, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut) {
    auto* action = new QAction(caption, owner);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    owner->addAction(action);
    return action;
}
} // namespace

void TMainForm::BuildLayout() {
    Q_INIT_RESOURCE(resources);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(454, 262);
    setMinimumSize(447, 300);

    aTerminate =
        MakeAction(this, QStringLiteral("Quit program"), {}, QKeySequence(Qt::CTRL | Qt::Key_Q));
    aAddTimer = MakeAction(this, QStringLiteral("Action1"),
                           QStringLiteral("Add timer based event [Shift + F2]"), {});
    aAddClock = MakeAction(this, QStringLiteral("Action2"),
                           QStringLiteral("Add clock based event [Shift + F3]"), {});
    aDelete = MakeAction(this, QStringLiteral("Action3"), QStringLiteral("Delete selected"), {});
    aEditAlert = MakeAction(this, QStringLiteral("Edit"), {}, QKeySequence(Qt::CTRL | Qt::Key_E));
    aLoad = MakeAction(this, QStringLiteral("aLoad"), {}, QKeySequence(Qt::CTRL | Qt::Key_L));
    aSave = MakeAction(this, QStringLiteral("aSave"), {}, QKeySequence(Qt::CTRL | Qt::Key_S));
    aHide = MakeAction(this, QStringLiteral("&Hide"), {}, {});
    connect(aTerminate, &QAction::triggered, this, &TMainForm::aTerminateExecute);
    connect(aAddTimer, &QAction::triggered, this, &TMainForm::aAddTimerExecute);
    connect(aAddClock, &QAction::triggered, this, &TMainForm::aAddClockExecute);
    connect(aDelete, &QAction::triggered, this, &TMainForm::aDeleteExecute);
    connect(aEditAlert, &QAction::triggered, this, &TMainForm::aEditAlertExecute);
    connect(aLoad, &QAction::triggered, this, &TMainForm::aLoadExecute);
    connect(aSave, &QAction::triggered, this, &TMainForm::aSaveExecute);
    connect(aHide, &QAction::triggered, this, &TMainForm::aHideExecute);

    dxBarManager1Bar1 = addToolBar(QStringLiteral("tbMain"));
    dxBarManager1Bar1->setMovable(false);
    dxBarManager1Bar1->setFloatable(false);
    dxBarManager1Bar1->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    auto addButton = [this](QAction* action) {
        dxBarManager1Bar1->addAction(action);
        return qobject_cast<QToolButton*>(dxBarManager1Bar1->widgetForAction(action));
    };
    dxBarButton1 = addButton(aHide);
    dxBarManager1Bar1->addSeparator();
    dxBarButton2 = addButton(aDelete);
    dxBarManager1Bar1->addSeparator();
    dxBarButton3 = addButton(aAddTimer);
    dxBarButton4 = addButton(aAddClock);
    auto* spacer = new QWidget(dxBarManager1Bar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dxBarManager1Bar1->addWidget(spacer);
    dxBarManager1Bar1->addSeparator();
    dxBarButton5 = addButton(aTerminate);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setTabPosition(QTabWidget::South);
    setCentralWidget(cxPageControl1);

    cxTabSheet1 = new QWidget;
    cxAlarmView = new QTableView(cxTabSheet1);
    cxAlarmViewSorting = new QSortFilterProxyModel(this);
    cxAlarmView->setModel(cxAlarmViewSorting);
    cxAlarmView->setSortingEnabled(true);
    cxAlarmView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxAlarmView->setSelectionMode(QAbstractItemView::SingleSelection);
    cxAlarmView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxAlarmView->horizontalHeader()->setStretchLastSection(true);
    auto* gridLayout = new QVBoxLayout(cxTabSheet1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(cxAlarmView);
    cxPageControl1->addTab(cxTabSheet1, QStringLiteral("Alert list"));

    cxTabSheet2 = new QWidget;
    GroupBox1 = new QGroupBox(QStringLiteral("Keyboard shortcuts"), cxTabSheet2);
    HTMLabel2 = new QLabel(GroupBox1);
    cxPageControl1->addTab(cxTabSheet2, QString());

    cxTabSheet4 = new QWidget;
    cbxAutostart = new QCheckBox(QStringLiteral("Enable autostart"), cxTabSheet4);
    cbxAutostart->move(15, 14);
    cxPageControl1->addTab(cxTabSheet4, QString());

    cxTabSheet3 = new QWidget;
    HTMLabel1 = new QLabel(cxTabSheet3);
    cxPageControl1->addTab(cxTabSheet3, QStringLiteral("About"));

    TrayIcom = new QSystemTrayIcon(this);
    TrayIcom->setIcon(QIcon(QStringLiteral(":/icons/corvane.svg")));
    TrayIcom->setToolTip(QStringLiteral("double click to popup program window"));
    connect(TrayIcom, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    TrayIcomDblClick();
            });
    TrayIcom->show();

    AlertWndManager = new TAlertWindowManager(this);
    connect(AlertWndManager, &TAlertWindowManager::ButtonClick, this,
            &TMainForm::AlertWndManagerButtonClick);

    Timer1 = new QTimer(this);
    Timer1->setInterval(15000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
}
