// What the main window shows: toolbar, pages, the alert grid, the shortcut list, the autostart
// box, the About text, and the non-visual parts (tray icon, timer, actions, alert windows).

#include "gui/MainFrm.h"

#include "gui/Translations.h"
#include "gui/widgets/AlertWindowManager.h"
#include "gui/widgets/FlatLook.h"
#include "gui/widgets/GridSorting.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The keyboard-shortcut list as the shortcuts page shows it.
const QString ShortcutListHtml = QStringLiteral(
    "<B>[Shift + F1]</B> : Invoke main window<br><B>[Shift + F2]</B> : Add timer alert<br>"
    "<B>[Shift + F3]</B> : Add clock based alert<br><b>[Ctrl + E]</b>: Edit selected item<br>"
    "<B>[Alt + H]</B> : Minimize to system tray<br><B>[Ctrl + Q]</B> : Terminate application<br>");

// The About page's text; FillInfoPage sets it, wrapped by Spaced, the first time the About tab
// becomes current, and the label opens its links outside the program.
const QString AboutHtml = QStringLiteral(
    "Corvane, a small reminder for the notification area.<br>"
    "Copyright &copy; 2024 the Corvane developers. All rights reserved.<br>"
    "Project page: <a href=\"https://corvane.example.org/\">corvane.example.org</a><br>"
    "Mail: <a href=\"mailto:corvane@example.org\">corvane@example.org</a><br>"
    "<b>You use this program at your own risk: it comes without any warranty, and using it "
    "means accepting its terms of use.</b><br>"
    "Corvane is free to use. If it helps you, please consider a small donation to keep it "
    "going.");

// Proportions of the grid's columns: ID (hidden), alarm time, subject, time-shift buttons.
const QList<int> ColumnProportions = {26, 58, 258, 101};

// Rich text shown with a little extra space between its lines.
QString Spaced(const QString& html) {
    // One div around the whole text, so the 125% line height reaches every line the label shows as
    // rich text.
    return QStringLiteral("<div style=\"line-height:125%;\">") + html + QStringLiteral("</div>");
}

// Creates an action owned by owner and added to it, so its shortcut works while that window is
// active even when no toolbar button carries it (aEditAlert, aLoad, aSave). An empty hint, an
// empty shortcut or a negative image leaves that property unset: aEditAlert passes -1 and gets no
// icon.
QAction* MakeAction(QWidget* owner, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut, int image) {
    auto* action = new QAction(caption, owner);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (image >= 0)
        action->setIcon(cxImageList1(image));
    owner->addAction(action);
    return action;
}

// Keeps a toolbar button from showing its action's caption as a tooltip, for buttons that show
// the caption already and have no hint of their own.
class NoToolTip final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // True swallows the tooltip event, so none appears; every other event goes on as usual.
        return event->type() == QEvent::ToolTip;
    }
};

// The label's text comes when its page is first shown (FillInfoPage).
QLabel* MakeHtmlLabel(QWidget* parent) {
    // The label starts empty, and FillInfoPage's isEmpty test relies on that to fill it only once.
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

// The order matters: the actions must exist before the toolbar adds their buttons and before
// BuildPages wires the grid's Delete key to aDelete.
void TMainForm::BuildLayout() {
    ApplyFlatLook(*qApp);
    InstallQtTranslations(*qApp);
    QApplication::setWindowIcon(ApplicationIconImage());
    // With CustomizeWindowHint only the listed hints apply: a title, the system menu and a close
    // button, and the stay-on-top band that OutOfTopBand lifts while the alert dialog is open.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The starting size only; the constructor calls KeepFrameAtLeast after BuildLayout returns.
    resize(454, 262); // the constructor sets the smallest size
    BuildActions();
    BuildToolbar();
    BuildPages();
    BuildNonVisualParts();
}

// The actions, in the order of the action list, each wired to its command.
void TMainForm::BuildActions() {
    aTerminate =
        MakeAction(this, QStringLiteral("Quit program"), {}, QKeySequence(Qt::CTRL | Qt::Key_Q), 0);
    // No shortcut here: Shift+F2 and Shift+F3 arrive through the keyboard hook as events of their
    // own, and the hint only names them.
    aAddTimer = MakeAction(this, QStringLiteral("Action1"),
                           QStringLiteral("Add timer based event [Shift + F2]"), {}, 4);
    aAddClock = MakeAction(this, QStringLiteral("Action2"),
                           QStringLiteral("Add clock based event [Shift + F3]"), {}, 5);
    aDelete = MakeAction(this, QStringLiteral("Action3"), QStringLiteral("Delete selected"), {}, 3);
    aEditAlert =
        MakeAction(this, QStringLiteral("Edit"), {}, QKeySequence(Qt::CTRL | Qt::Key_E), -1);
    aLoad = MakeAction(this, QStringLiteral("aLoad"), {}, QKeySequence(Qt::CTRL | Qt::Key_L), -1);
    aSave = MakeAction(this, QStringLiteral("aSave"), {}, QKeySequence(Qt::CTRL | Qt::Key_S), -1);
    aHide = MakeAction(this, QStringLiteral("&Hide"), {}, {}, -1);
    // The toolbar button shows the caption with its mnemonic, so Alt+H presses it.
    aHide->setIconText(QStringLiteral("&Hide"));
    connect(aTerminate, &QAction::triggered, this, &TMainForm::aTerminateExecute);
    connect(aAddTimer, &QAction::triggered, this, &TMainForm::aAddTimerExecute);
    connect(aAddClock, &QAction::triggered, this, &TMainForm::aAddClockExecute);
    connect(aDelete, &QAction::triggered, this, &TMainForm::aDeleteExecute);
    connect(aEditAlert, &QAction::triggered, this, &TMainForm::aEditAlertExecute);
    connect(aLoad, &QAction::triggered, this, &TMainForm::aLoadExecute);
    connect(aSave, &QAction::triggered, this, &TMainForm::aSaveExecute);
    connect(aHide, &QAction::triggered, this, &TMainForm::aHideExecute);
}

// The toolbar: fixed at the top, no menu to hide it.
void TMainForm::BuildToolbar() {
    dxBarManager1Bar1 = new QToolBar(QStringLiteral("tbMain"), this);
    dxBarManager1Bar1->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    dxBarManager1Bar1->setMovable(false);
    dxBarManager1Bar1->setFloatable(false);
    dxBarManager1Bar1->setAllowedAreas(Qt::TopToolBarArea);
    dxBarManager1Bar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Disabled and hidden, the toggle action cannot appear in any menu that would hide the
    // toolbar.
    dxBarManager1Bar1->toggleViewAction()->setEnabled(false);
    dxBarManager1Bar1->toggleViewAction()->setVisible(false);
    dxBarManager1Bar1->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, dxBarManager1Bar1);
    // Each button is the tool button the toolbar made for its action, so clicking it triggers the
    // action and its command.
    auto addButton = [this](QAction* action, Qt::ToolButtonStyle style) {
        dxBarManager1Bar1->addAction(action);
        auto* button = qobject_cast<QToolButton*>(dxBarManager1Bar1->widgetForAction(action));
        button->setToolButtonStyle(style);
        button->setPopupMode(QToolButton::DelayedPopup);
        return button;
    };
    dxBarButton1 = addButton(aHide, Qt::ToolButtonTextOnly);
    dxBarManager1Bar1->addSeparator();
    dxBarButton2 = addButton(aDelete, Qt::ToolButtonIconOnly);
    dxBarManager1Bar1->addSeparator();
    dxBarButton3 = addButton(aAddTimer, Qt::ToolButtonIconOnly);
    dxBarButton4 = addButton(aAddClock, Qt::ToolButtonIconOnly);
    // The quit button keeps to the right end, however wide the window.
    auto* spacer = new QWidget(dxBarManager1Bar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dxBarManager1Bar1->addWidget(spacer);
    dxBarManager1Bar1->addSeparator();
    dxBarButton5 = addButton(aTerminate, Qt::ToolButtonTextBesideIcon);
    // One filter, owned by the window, serves both buttons that show their caption.
    auto* noToolTip = new NoToolTip(this);
    dxBarButton1->installEventFilter(noToolTip);
    dxBarButton5->installEventFilter(noToolTip);
}

// The pages, tabs along the bottom: the alert grid, the shortcut list, autostart, About.
void TMainForm::BuildPages() {
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setTabPosition(QTabWidget::South);
    cxPageControl1->setIconSize(QSize(16, 16));
    cxPageControl1->setDocumentMode(true);
    setCentralWidget(cxPageControl1);

    // Created without a parent; addTab makes the tab widget its parent.
    cxTabSheet1 = new QWidget;
    auto* grid = new TGridView(cxTabSheet1);
    cxAlarmView = grid;
    // The sorting proxy stands between the book's data source, attached in FormCreate, and the
    // view; row colours are asked per source row, so an overdue colour follows its alert wherever
    // sorting moves it.
    auto* sorting = new TGridSorting(this);
    sorting->SetCentredColumns({TAlertDataSource::ColumnAlarmTime});
    sorting->setSortRole(TAlertDataSource::SortRole);
    sorting->SetContentStyle(
        [this](int sourceRow) { return cxAlarmViewStylesGetContentStyle(sourceRow); });
    cxAlarmViewSorting = sorting;
    cxAlarmView->setModel(cxAlarmViewSorting);
    grid->SetKeyColumn(TAlertDataSource::ColumnID);
    grid->SetHiddenColumns({TAlertDataSource::ColumnID});
    grid->SetColumnProportions(ColumnProportions);
    grid->SetTimeColumn(TAlertDataSource::ColumnAlarmTime);
    // The Delete key in the grid deletes the focused alert, as the toolbar button does.
    connect(grid, &TGridView::DeleteKeyPressed, aDelete, &QAction::trigger);
    cxAlarmView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxAlarmView->setSelectionMode(QAbstractItemView::SingleSelection);
    cxAlarmView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxAlarmView->horizontalHeader()->setSortIndicatorClearable(true);
    // The list's own order until the user clicks a header.
    cxAlarmView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator; with the indicator cleared to -1
    // just above, the rows keep the list's own order.
    cxAlarmView->setSortingEnabled(true);
    auto* gridLayout = new QVBoxLayout(cxTabSheet1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(cxAlarmView);
    cxPageControl1->addTab(cxTabSheet1, cxImageList1(6), QStringLiteral("Alert list"));
    BuildInfoPages();
    cxPageControl1->setCurrentWidget(cxTabSheet1);
}

// The pages beside the grid: the shortcut list, the autostart box and the About text.
void TMainForm::BuildInfoPages() {

    cxTabSheet2 = new QWidget;
    GroupBox1 = new QGroupBox(QStringLiteral("Keyboard shortcuts"), cxTabSheet2);
    HTMLabel2 = MakeHtmlLabel(GroupBox1);
    auto* boxLayout = new QVBoxLayout(GroupBox1);
    boxLayout->setContentsMargins(9, 9, 9, 9);
    boxLayout->addWidget(HTMLabel2);
    boxLayout->addStretch();
    auto* sheet2Layout = new QVBoxLayout(cxTabSheet2);
    sheet2Layout->setContentsMargins(5, 5, 5, 5);
    sheet2Layout->addWidget(GroupBox1);
    // The tab tooltips are set by index, so they depend on the order of addTab: grid 0, shortcuts
    // 1, autostart 2, About 3.
    cxPageControl1->addTab(cxTabSheet2, cxImageList1(1), QString());
    cxPageControl1->setTabToolTip(1, QStringLiteral("Keyboard shortcuts"));

    cxTabSheet4 = new QWidget;
    cbxAutostart = new QCheckBox(QStringLiteral("Enable autostart"), cxTabSheet4);
    // Placed by hand, not by a layout; the size takes the wider and the taller of its size hint
    // and 97 x 22 in each direction.
    cbxAutostart->move(15, 14);
    cbxAutostart->resize(cbxAutostart->sizeHint().expandedTo(QSize(97, 22)));
    cxPageControl1->addTab(cxTabSheet4, cxImageList1(2), QString());
    cxPageControl1->setTabToolTip(2, QStringLiteral("Autostart"));

    cxTabSheet3 = new QWidget;
    HTMLabel1 = MakeHtmlLabel(cxTabSheet3);
    HTMLabel1->setOpenExternalLinks(true);
    HTMLabel1->setTextInteractionFlags(Qt::TextBrowserInteraction);
    auto* aboutLayout = new QVBoxLayout(cxTabSheet3);
    aboutLayout->setContentsMargins(12, 14, 12, 8);
    aboutLayout->addWidget(HTMLabel1);
    aboutLayout->addStretch();
    cxPageControl1->addTab(cxTabSheet3, QStringLiteral("About"));
    // Connected after every tab is added, so filling happens only when the user moves to a page.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, &TMainForm::FillInfoPage);
}

void TMainForm::FillInfoPage(int index) {
    // An index of -1 gives no page, which matches neither sheet and fills nothing.
    const QWidget* page = cxPageControl1->widget(index);
    if (page == cxTabSheet2 && HTMLabel2->text().isEmpty())
        HTMLabel2->setText(Spaced(ShortcutListHtml));
    else if (page == cxTabSheet3 && HTMLabel1->text().isEmpty())
        HTMLabel1->setText(Spaced(AboutHtml));
}

// The tray icon, the alert windows and the tick of the due-alert check.
void TMainForm::BuildNonVisualParts() {
    TrayIcom = new QSystemTrayIcon(this);
    TrayIcom->setIcon(TrayIconImage());
    TrayIcom->setToolTip(QStringLiteral("double click to popup program window"));
    connect(TrayIcom, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a double click toggles the window; a single click or the context request
                // does nothing.
                if (reason == QSystemTrayIcon::DoubleClick)
                    TrayIcomDblClick();
            });
    TrayIcom->show();

    AlertWndManager = new TAlertWindowManager(this);
    // DetachFromWorkingState cuts this connection, so a button click after the quit sequence
    // reaches no handler.
    connect(AlertWndManager, &TAlertWindowManager::ButtonClick, this,
            &TMainForm::AlertWndManagerButtonClick);

    Timer1 = new QTimer(this);
    // 15000 ms gives one check every 15 seconds; SetupAlerting, run later in FormCreate, may
    // shorten it. The timer starts before the book exists, which is why Timer1Timer first checks
    // AlertBook.
    Timer1->setInterval(15000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
}

std::optional<int> TMainForm::IDOfRow(const QModelIndex& index) const {
    if (!index.isValid())
        return std::nullopt;
    // The row is read through the view's model, the sorting proxy, so in a sorted grid view row 0
    // yields the ID of whichever alert sorts first, not of the list's first alert.
    const QVariant id =
        cxAlarmView->model()->index(index.row(), TAlertDataSource::ColumnID).data(Qt::EditRole);
    // An index past the model's rows reads as an invalid value and gives nothing.
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}

std::optional<int> TMainForm::FocusedAlertID() const {
    const QItemSelectionModel* selection = cxAlarmView->selectionModel();
    // The current index can stay valid after the selection is cleared, so the selection alone
    // decides whether a row is focused.
    if (!selection || !selection->hasSelection())
        return std::nullopt;
    return IDOfRow(cxAlarmView->currentIndex());
}

std::optional<int> TMainForm::FocusedAlertPosition() const {
    // Once the quit sequence has released the book, no row names an alert, so delete and edit do
    // nothing.
    if (!AlertBook)
        return std::nullopt;
    const std::optional<int> ID = FocusedAlertID();
    // PositionOfID maps the ID to a list position, nothing when no alert carries it.
    return ID ? AlertBook->PositionOfID(*ID) : std::nullopt;
}
