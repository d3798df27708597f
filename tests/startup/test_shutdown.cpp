// The end of the program: the quit sequence after its confirmation, and the end of the session
// (the save, the real SIGTERM/SIGHUP path). Runs under the program's own application object, so
// that an error leaving a handler is shown as the program shows it.

#include "Fakes.h"
#include "StartupFiles.h"
#include "TestConstants.h"

#include "core/Errors.h"
#include "gui/Application.h"
#include "gui/Boxes.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <csignal>

namespace {
const QString QuitQuestion = QStringLiteral("Confirm|Are you sure to quit program?");
const QString WithoutSavingQuestion =
    QStringLiteral("Confirm|Are you sure to quit program without saving?");

// A window over a file of three alerts, shown, with the autostart box as given.
TMainForm& StartWithAlerts(MainFormFixture& fixture, bool autostartTicked = false) {
    QFile file(fixture.DataFilePath());
    if (file.open(QIODevice::WriteOnly))
        file.write(StartupFiles::ValidFile(3));
    file.close();
    TMainForm& form = fixture.Create();
    UI(form).cbxAutostart()->setChecked(autostartTicked);
    form.ToggleMainWindow();
    return form;
}

// The save fails from now on: a folder takes the data file's place.
void MakeSaveFail(const MainFormFixture& fixture) {
    QFile::remove(fixture.DataFilePath());
    QDir().mkdir(fixture.DataFilePath());
}

void MakeSaveWork(const MainFormFixture& fixture) {
    QDir().rmdir(fixture.DataFilePath());
}

// The bytes a save of the window's list gives, made by the store itself.
QByteArray ExpectedBytes(const TMainForm& form) {
    return StartupFiles::SavedBytesOfCopy(*UI(form).AlertList());
}

// Runs the quit command as the program does: as an event, through the application object.
void TriggerQuit(TMainForm& form) {
    QMetaObject::invokeMethod(UI(form).aTerminate(), &QAction::trigger, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// Whether the working state is all there and running, as before any quit.
bool StillRunning(const TMainForm& form, const MainFormFixture& fixture) {
    return UI(form).AlertList() && UI(form).AlertDataSource() && UI(form).RegOperation() &&
           !form.Ended() && fixture.hook.installed && fixture.hook.removals == 0 &&
           UI(form).Timer1()->isActive() && UI(form).aTerminate()->isEnabled() &&
           UI(form).cxAlarmView()->model()->rowCount() == 3;
}
} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quitAnsweredNoChangesNothing() {
        MainFormFixture fixture;
        fixture.confirmAnswers = {false};
        TMainForm& form = StartWithAlerts(fixture);
        // Gone from the disk, so that any save would show.
        QVERIFY(QFile::remove(fixture.DataFilePath()));
        fixture.autostart.command = QStringLiteral("/old/corvane");
        TriggerQuit(form);
        QCOMPARE(fixture.confirmations, QStringList{QuitQuestion});
        QVERIFY(form.isVisible());
        QVERIFY(UI(form).AlertList() && !form.Ended());
        QVERIFY(fixture.hook.installed);
        QCOMPARE(fixture.autostart.command, QStringLiteral("/old/corvane"));
        QVERIFY(!QFile::exists(fixture.DataFilePath()));
    }

    void quitAnsweredYesSavesAppliesAutostartAndReleases_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("entryBefore");
        QTest::addColumn<QString>("entryAfter");
        const QString exe = fixture::ExecutablePath();
        QTest::newRow("ticked, no entry") << true << QString() << exe;
        QTest::newRow("ticked, old entry") << true << QStringLiteral("/old/corvane") << exe;
        QTest::newRow("clear, entry") << false << exe << QString();
        QTest::newRow("clear, no entry") << false << QString() << QString();
    }
    void quitAnsweredYesSavesAppliesAutostartAndReleases() {
        QFETCH(bool, ticked);
        QFETCH(QString, entryBefore);
        QFETCH(QString, entryAfter);
        MainFormFixture fixture;
        TMainForm& form = StartWithAlerts(fixture, ticked);
        fixture.autostart.command = entryBefore;
        UI(form).Book()->Delete(1);
        const QByteArray expected = ExpectedBytes(form);

        // The data source goes after the autostart object and before the list (read while the
        // data source goes, which the address sanitizer build would catch once freed), and the
        // window clears each before it is freed.
        QStringList order;
        const TAlertList* list = UI(form).AlertList();
        const int count = list->Count();
        connect(UI(form).AlertDataSource(), &QObject::destroyed, this, [&] {
            if (!UI(form).RegOperation() && !UI(form).Book() && list->Count() == count)
                order << QStringLiteral("data source");
        });
        connect(UI(form).Book(), &QObject::destroyed, this, [&] {
            if (!UI(form).Book())
                order << QStringLiteral("list");
        });
        TriggerQuit(form);

        QCOMPARE(fixture.confirmations, QStringList{QuitQuestion});
        QVERIFY(fixture.errors.isEmpty());
        QCOMPARE(StartupFiles::ReadFile(fixture.DataFilePath()), expected);
        QCOMPARE(fixture.autostart.command, entryAfter);
        QVERIFY(!fixture.hook.installed);
        QCOMPARE(fixture.hook.removals, 1);
        QCOMPARE(order, QStringList({QStringLiteral("data source"), QStringLiteral("list")}));
        QVERIFY(!UI(form).RegOperation() && !UI(form).AlertDataSource() && !UI(form).AlertList());
        QVERIFY(form.Ended());
        // the window is neither hidden nor closed by the quit itself
        QVERIFY(form.isVisible());
    }

    // A save that fails at quit: the error box, then the question whether to quit without
    // saving. No keeps the program running as before, and once the cause is gone quitting works;
    // Yes goes on with the quit (autostart applied, everything released) and writes nothing.
    void failingSaveAtQuit_data() {
        QTest::addColumn<bool>("quitWithoutSaving");
        QTest::newRow("No: keeps running") << false;
        QTest::newRow("Yes: quits without saving") << true;
    }
    void failingSaveAtQuit() {
        QFETCH(bool, quitWithoutSaving);
        MainFormFixture fixture;
        fixture.confirmAnswers = {true, quitWithoutSaving};
        TMainForm& form = StartWithAlerts(fixture, true);
        MakeSaveFail(fixture);
        TriggerQuit(form);
        QCOMPARE(fixture.errors.size(), 1);
        QVERIFY2(fixture.errors[0].startsWith(
                     QStringLiteral("Cannot create file \"%1\". ").arg(fixture.DataFilePath())),
                 qPrintable(fixture.errors[0]));
        QCOMPARE(fixture.confirmations, (QStringList{QuitQuestion, WithoutSavingQuestion}));
        if (quitWithoutSaving) {
            QVERIFY(form.Ended());
            QVERIFY(!UI(form).AlertList());
            QCOMPARE(fixture.autostart.command, fixture::ExecutablePath());
            return;
        }
        QVERIFY(fixture.autostart.command.isEmpty());
        QVERIFY(StillRunning(form, fixture));

        MakeSaveWork(fixture);
        TriggerQuit(form);
        QCOMPARE(fixture.confirmations.size(), 3);
        QVERIFY(form.Ended());
        QCOMPARE(StartupFiles::ReadFile(fixture.DataFilePath()), StartupFiles::ValidFile(3));
    }

    // The autostart write fails after the save: reported, and nothing further happens.
    void failingAutostartAtQuitStopsBeforeTheRelease() {
        MainFormFixture fixture;
        TMainForm& form = StartWithAlerts(fixture, true);
        fixture.autostart.writeFails = true;
        TriggerQuit(form);
        QCOMPARE(fixture.errors, QStringList{QStringLiteral("Failed to set data for 'Corvane'")});
        QVERIFY(StillRunning(form, fixture));
    }

    // After the quit, every way in that the window had leads nowhere: the tick, the tray icon,
    // the alert windows' buttons, the actions and their keys, hotkeys (those already on their
    // way too), the grid. Under AddressSanitizer a single touch of the freed state fails here.
    void nothingReachesTheReleasedState() {
        MainFormFixture fixture;
        TMainForm& form = StartWithAlerts(fixture);
        const auto hotkey = fixture.hook.handler;
        hotkey(platform::WM_ADDTIMER);
        hotkey(platform::WM_SHOWHIDE);
        form.aTerminateExecute();
        QVERIFY(form.Ended());

        QMetaObject::invokeMethod(UI(form).Timer1(), "timeout");
        UI(form).Timer1()->start(0);
        Q_EMIT UI(form).TrayIcom()->activated(QSystemTrayIcon::DoubleClick);
        Q_EMIT UI(form).AlertWndManager()->ButtonClick(nullptr, 0);
        Q_EMIT UI(form).AlertWndManager()->ButtonClick(nullptr, 1);
        for (const int message :
             {platform::WM_SHOWHIDE, platform::WM_ADDTIMER, platform::WM_ADDCLOCK})
            hotkey(message);
        const QList<QAction*> actions = form.findChildren<QAction*>();
        for (QAction* action : actions)
            action->trigger();
        for (const Qt::Key key : {Qt::Key_Q, Qt::Key_S, Qt::Key_L, Qt::Key_E})
            QTest::keyClick(&form, key, Qt::ControlModifier);
        QTest::keyClick(&form, Qt::Key_H, Qt::AltModifier);
        QTest::qWait(50);
        QCOMPARE(UI(form).cxAlarmView()->model()->rowCount(), 0);
        QVERIFY(!UI(form).cxAlarmView()->grab().isNull());

        QCOMPARE(fixture.confirmations, QStringList{QuitQuestion});
        QVERIFY(fixture.errors.isEmpty());
        QVERIFY(!UI(form).AlertList());
    }

    // The end of the session saves and agrees; nothing is released and autostart stays as it
    // was. A failing save is shown and the session is refused.
    void sessionEndSaves() {
        MainFormFixture fixture;
        TMainForm& form = StartWithAlerts(fixture, true);
        UI(form).Book()->Delete(2);
        const QByteArray expected = ExpectedBytes(form);
        QVERIFY(form.WMQueryEndSession());
        QCOMPARE(StartupFiles::ReadFile(fixture.DataFilePath()), expected);
        QVERIFY(fixture.autostart.command.isEmpty());
        QVERIFY(fixture.hook.installed);
        QVERIFY(UI(form).AlertList() && UI(form).AlertDataSource() && UI(form).RegOperation());

        MakeSaveFail(fixture);
        QVERIFY(!form.WMQueryEndSession());
        QCOMPARE(fixture.errors.size(), 1);
        QVERIFY(UI(form).AlertList());
    }

    // SIGTERM, SIGHUP and SIGINT (Ctrl+C in a terminal), through the real self-pipe: the list
    // is saved and the program ends.
    void endSignalSavesAndEnds_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void endSignalSavesAndEnds() {
        QFETCH(int, signal);
        MainFormFixture fixture;
        fixture.signalSessionEnd = true;
        TMainForm& form = StartWithAlerts(fixture);
        UI(form).Book()->Delete(0);
        const QByteArray expected = ExpectedBytes(form);
        QVERIFY(std::raise(signal) == 0);
        QTRY_VERIFY(form.Ended());
        QCOMPARE(StartupFiles::ReadFile(fixture.DataFilePath()), expected);
        QVERIFY(fixture.errors.isEmpty());
    }

    // The session ends while start-up still shows the error of a bad line: the alerts read so
    // far are saved, and the window says the program has ended, so that the event loop is not
    // started at all.
    void endSignalDuringStartUpErrorBox() {
        QByteArray bytes = StartupFiles::ValidFile(2);
        bytes += "2;no date;broken\r\n";
        MainFormFixture fixture({}, bytes, true);
        fixture.signalSessionEnd = true;
        QStringList shown;
        Boxes::SetAnswererForTesting({[&](const QString& text) {
                                          shown.append(text);
                                          std::raise(SIGTERM);
                                          QTRY_COMPARE(
                                              StartupFiles::ReadFile(fixture.DataFilePath()),
                                              StartupFiles::ValidFile(2));
                                      },
                                      {}});
        TMainForm& form = fixture.Create();
        QCOMPARE(shown.size(), 1);
        QVERIFY(form.Ended());
    }

    // A save that fails on the signal: shown, and the program keeps running; the next signal
    // after the cause is gone ends it.
    void failingSaveOnSignalKeepsRunning() {
        MainFormFixture fixture;
        fixture.signalSessionEnd = true;
        TMainForm& form = StartWithAlerts(fixture);
        MakeSaveFail(fixture);
        QVERIFY(std::raise(SIGTERM) == 0);
        QTRY_COMPARE(fixture.errors.size(), 1);
        QVERIFY(StillRunning(form, fixture));

        MakeSaveWork(fixture);
        QVERIFY(std::raise(SIGHUP) == 0);
        QTRY_VERIFY(form.Ended());
        QCOMPARE(StartupFiles::ReadFile(fixture.DataFilePath()), StartupFiles::ValidFile(3));
    }
};

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_shutdown.moc"
