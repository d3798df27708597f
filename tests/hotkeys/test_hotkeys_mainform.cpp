// The main window's side of the global hotkeys: the hook's messages reach it through the fake
// hook, run after the hook's callback has returned, and stop with the quit sequence.

#include "Fakes.h"

#include <QCoreApplication>
#include <QTest>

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
