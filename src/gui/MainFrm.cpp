// The main window's life: start-up in its fixed order, showing and hiding, the quit sequence and
// the end of the session.

#include "gui/MainFrm.h"

#include "core/Errors.h"
#include "core/Funkcje.h"
#include "gui/Boxes.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QSortFilterProxyModel>
#include <QSystemTrayIcon>
#include <QTimer>

TMainForm::TMainForm(Services services, QWidget* parent)
    : QMainWindow(parent), FServices(std::move(services)) {
    BuildLayout();
    FormCreate();

    if (FServices.sessionEnd)
        connect(FServices.sessionEnd.get(), &platform::SessionEnd::EndRequested, this, [this] {
            if (WMQueryEndSession())
                QCoreApplication::exit(0);
        });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!WMQueryEndSession())
            manager.cancel();
    });
}

TMainForm::~TMainForm() {
    // Nothing may reach the list once it is gone: stop the tick, close the alert windows and
    // detach the grid before the working state is released.
    if (Timer1)
        Timer1->stop();
    if (cxAlarmViewSorting)
        cxAlarmViewSorting->setSourceModel(nullptr);
    if (KeyboardHook)
        KeyboardHook->Remove();
    RegOperation.reset();
    AlertDataSource.reset();
    AlertList.reset();
}

QString TMainForm::DataFilePath() const {
    return FServices.appDir + QStringLiteral("alert.data");
}

void TMainForm::FormCreate() {
    // Autostart: the box mirrors the store. An entry that cannot be read is reported, the box
    // stays clear, and start-up goes on so that the list, the grid and the timer exist.
    RegOperation = std::make_unique<TRegOperation>(*FServices.autostart, FServices.executablePath);
    std::optional<QString> autostartError;
    try {
        cbxAutostart->setChecked(RegOperation->IsAutostart());
    } catch (const Exception& error) {
        autostartError = error.Message();
    }

    AlertList = std::make_unique<TAlertList>();
    AlertDataSource = std::make_unique<TAlertDataSource>(*AlertList);
    cxAlarmViewSorting->setSourceModel(AlertDataSource.get());
    // The timer already runs and ticks inside the box's own event loop: the box waits until
    // the list and its data source are there for the tick.
    if (autostartError)
        Boxes::ShowError(*autostartError);

    // Hotkeys arrive as events of their own and run after the key event has been passed on.
    KeyboardHook = std::move(FServices.keyboardHook);
    if (KeyboardHook)
        KeyboardHook->Install([this](int message) {
            QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(message)));
        });

    SetupTimeShiftColumn();
    setWindowTitle(QStringLiteral("Corvane [%1]").arg(GetAppVersion()));

    // A load that fails is reported; the alerts read before the bad line stay, and the window
    // shows so that the user sees what happened.
    try {
        AlertList->LoadFromFile(DataFilePath());
    } catch (const Exception& error) {
        Boxes::ShowError(error.Message());
        FShowAtStart = true;
        return;
    }
    AlertDataSource->DataChanged();

    FShowAtStart = FServices.arguments.value(0) == QStringLiteral("/f");
    // Without a tray the window is the only way to reach the program.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        FShowAtStart = true;
}

void TMainForm::CenterOnFirstShow() {
    if (FShownBefore)
        return;
    FShownBefore = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TMainForm::ToggleMainWindow() {
    if (isVisible()) {
        hide();
        return;
    }
    CenterOnFirstShow();
    show();
    raise();
    activateWindow();
}

void TMainForm::TrayIcomDblClick() {
    ToggleMainWindow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    FormClose();
}

void TMainForm::FormClose() {
    hide();
}

int TMainForm::IndexOfAlertID(int ID) const {
    return ::IndexOfAlertID(*AlertList, ID);
}

bool TMainForm::WMQueryEndSession() {
    if (!AlertList)
        return true;
    try {
        AlertList->SaveToFile(DataFilePath());
    } catch (const Exception& error) {
        Boxes::ShowError(error.Message());
        return false;
    }
    return true;
}

void TMainForm::aTerminateExecute() {
    if (!AlertList)
        return;
    if (!Boxes::Confirm(this, QStringLiteral("Confirm"),
                        QStringLiteral("Are you sure to quit program?")))
        return;
    QuitAfterConfirmation();
}

void TMainForm::QuitAfterConfirmation() {
    // A failing save or autostart write leaves here with the error; the program keeps running.
    AlertList->SaveToFile(DataFilePath());
    if (cbxAutostart->isChecked())
        RegOperation->StartUpAdd();
    else
        RegOperation->StarUpRemove();
    if (KeyboardHook)
        KeyboardHook->Remove();

    // Nothing reaches the released objects afterwards: the tick stops, the alert windows close,
    // the grid lets go of its data source, and the commands are switched off.
    Timer1->stop();
    AlertWndManager->CloseAll();
    cxAlarmViewSorting->setSourceModel(nullptr);
    for (QAction* action : actions())
        action->setEnabled(false);
    RegOperation.reset();
    AlertDataSource.reset();
    AlertList.reset();
    QCoreApplication::exit(0);
}
