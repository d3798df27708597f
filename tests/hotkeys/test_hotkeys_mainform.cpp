// The main window's side of the global hotkeys: the hook's messages reach it through the fake
// hook, run after the hook's callback has returned, and stop with the quit sequence.

#include "DialogDriver.h"
#include "Fakes.h"
#include "TestConstants.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

class TestHotkeysMainForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showHideTogglesAfterTheCallbackReturned() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        QVERIFY(fixture.hook.installed);
        QVERIFY(fixture.hook.handler);
        QVERIFY(!form.isVisible());

        fixture.hook.handler(platform::WM_SHOWHIDE);
        // The callback only queues the action.
        QVERIFY(!form.isVisible());
        QCoreApplication::sendPostedEvents();
        QVERIFY(form.isVisible());

        fixture.hook.handler(platform::WM_SHOWHIDE);
        QVERIFY(form.isVisible());
        QCoreApplication::sendPostedEvents();
        QVERIFY(!form.isVisible());
    }

    // The add messages open the dialog on their page while the main window stays hidden; a
    // further message while it is open opens no second dialog; OK adds the alert.
    void addMessagesOpenTheDialog_data() {
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("timerPage");
        QTest::newRow("add timer") << int{platform::WM_ADDTIMER} << true;
        QTest::newRow("add clock") << int{platform::WM_ADDCLOCK} << false;
    }
    void addMessagesOpenTheDialog() {
        QFETCH(int, message);
        QFETCH(bool, timerPage);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        int dialogs = 0;
        // Queued first, so that the dialog is open when the steps run.
        fixture.hook.handler(message);
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            QVERIFY(!form.isVisible());
            QCOMPARE(dialog.pgcMainPager->currentWidget(),
                     timerPage ? dialog.cxTabSheet1 : dialog.cxTabSheet2);
            fixture.hook.handler(platform::WM_ADDTIMER);
            fixture.hook.handler(platform::WM_ADDCLOCK);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(NewAlertFrm, &dialog);
            for (QWidget* window : QApplication::topLevelWidgets())
                dialogs += qobject_cast<TNewAlertFrm*>(window) && window->isVisible() ? 1 : 0;
            QLineEdit* subject = timerPage ? dialog.teMessage : dialog.teHourMessage;
            if (timerPage)
                QTest::keyClicks(dialog.teTimer, QStringLiteral("10"));
            else
                dialog.teHour->setTime(QTime(13, 30));
            QTest::keyClicks(subject, QStringLiteral("tea"));
            QTest::keyClick(subject, Qt::Key_Return);
        });
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dialogs, 1);
        QVERIFY(!NewAlertFrm);
        QVERIFY(!form.isVisible());
        QCOMPARE(UI(form).AlertList()->Count(), 1);
        QCOMPARE(UI(form).AlertList()->Alerts(0)->Temat(), QStringLiteral("tea"));
        // 12:00 now: ten minutes later, or 13:30 today
        QCOMPARE(UI(form).AlertList()->Alerts(0)->AlarmDateTimie(),
                 timerPage ? fixture::Now + MinutesToTime(10) : fixture::Day + 13.5 / 24);
    }

    void messagesAfterTheQuitDoNothing_data() {
        QTest::addColumn<int>("message");
        QTest::newRow("show/hide") << int{platform::WM_SHOWHIDE};
        QTest::newRow("add timer") << int{platform::WM_ADDTIMER};
        QTest::newRow("add clock") << int{platform::WM_ADDCLOCK};
    }
    void messagesAfterTheQuitDoNothing() {
        QFETCH(int, message);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        // One message still queued when the quit runs, one from a callback after it.
        fixture.hook.handler(message);
        form.aTerminateExecute();
        QCOMPARE(fixture.hook.removals, 1);
        QVERIFY(!fixture.hook.installed);
        fixture.hook.handler(message);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!form.isVisible());
        QVERIFY(fixture.errors.isEmpty());
    }

    void quitDeclinedKeepsTheHotkeys() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        fixture.confirmAnswers = {false};
        form.aTerminateExecute();
        QCOMPARE(fixture.hook.removals, 0);
        fixture.hook.handler(platform::WM_SHOWHIDE);
        QCoreApplication::sendPostedEvents();
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestHotkeysMainForm)
#include "test_hotkeys_mainform.moc"
