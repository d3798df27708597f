// What the running copy does with a later start's request: a plain start or "/f" brings the main
// window back (out of its minimised state too), --toggle, --new-timer and --new-clock do what
// Shift+F1, F2 and F3 do, --add lists its alert and saves it without showing the window, and a
// copy that is ending refuses, also a request that was taken just before the end.

#include "DialogDriver.h"
#include "Fakes.h"
#include "app/RunningCopy.h"

#include <QAbstractItemView>
#include <QFile>
#include <QTabWidget>
#include <QTest>

using Action = CommandLine::Action;
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {
CommandLine Request(Action action, int minutes = 0, QString subject = {}) {
    CommandLine request;
    request.action = action;
    request.minutes = minutes;
    request.subject = std::move(subject);
    return request;
}

int GridRows(TMainForm& form) {
    const auto* grid = form.findChild<QAbstractItemView*>();
    return grid && grid->model() ? grid->model()->rowCount() : -1;
}

QByteArray FileOf(const MainFormFixture& fixture) {
    QFile file(fixture.DataFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Before { Hidden, Shown, Minimised };
} // namespace
Q_DECLARE_METATYPE(Before)

class TestRunningCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QVERIFY(!NewAlertFrm); }
    void a_start_shows_the_window_data();
    void a_start_shows_the_window();
    void toggle_does_what_shift_f1_does();
    void new_alert_requests_open_the_dialog_data();
    void new_alert_requests_open_the_dialog();
    void add_lists_and_saves_without_showing();
    void an_ending_copy_does_nothing();
};

void TestRunningCopy::a_start_shows_the_window_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<Before>("before");
    for (const Action action : {Action::Start, Action::StartShown}) {
        const char* name = action == Action::Start ? "start" : "/f";
        QTest::addRow("%s, hidden", name) << action << Before::Hidden;
        QTest::addRow("%s, shown", name) << action << Before::Shown;
        QTest::addRow("%s, minimised", name) << action << Before::Minimised;
    }
}

void TestRunningCopy::a_start_shows_the_window() {
    QFETCH(Action, action);
    QFETCH(Before, before);
    MainFormFixture fixture;
    TMainForm& form = fixture.Create();
    if (before != Before::Hidden)
        form.ToggleMainWindow();
    if (before == Before::Minimised) {
        form.showMinimized();
        QTRY_VERIFY(form.isMinimized());
    }

    QVERIFY(ReceiveRequest(form, Request(action)));
    QTRY_VERIFY(form.isVisible() && !form.isMinimized());
    // a second one leaves it shown: it is no toggle
    QVERIFY(ReceiveRequest(form, Request(action)));
    QCoreApplication::processEvents();
    QVERIFY(form.isVisible() && !form.isMinimized());
}

void TestRunningCopy::toggle_does_what_shift_f1_does() {
    MainFormFixture fixture;
    TMainForm& form = fixture.Create();
    QVERIFY(ReceiveRequest(form, Request(Action::Toggle)));
    QTRY_VERIFY(form.isVisible());
    QVERIFY(ReceiveRequest(form, Request(Action::Toggle)));
    QTRY_VERIFY(!form.isVisible());
}

void TestRunningCopy::new_alert_requests_open_the_dialog_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("timerPage");
    QTest::newRow("--new-timer") << Action::NewTimer << true;
    QTest::newRow("--new-clock") << Action::NewClock << false;
}

void TestRunningCopy::new_alert_requests_open_the_dialog() {
    QFETCH(Action, action);
    QFETCH(bool, timerPage);
    MainFormFixture fixture;
    TMainForm& form = fixture.Create();
    bool opened = false;
    QVERIFY(ReceiveRequest(form, Request(action)));
    // The request returns before the dialog opens: the channel must not wait for the dialog.
    QVERIFY(!NewAlertFrm);
    WhenDialogOpens([&](TNewAlertFrm& dialog) {
        opened = true;
        QCOMPARE(dialog.pgcMainPager->currentWidget() == dialog.cxTabSheet1, timerPage);
        QVERIFY(!form.isVisible());
        dialog.reject();
    });
    QTRY_VERIFY(opened);
    QTRY_VERIFY(!NewAlertFrm);
}

void TestRunningCopy::add_lists_and_saves_without_showing() {
    MainFormFixture fixture;
    TMainForm& form = fixture.Create();
    QCOMPARE(GridRows(form), 0);

    QVERIFY(ReceiveRequest(form, Request(Action::Add, 10, QStringLiteral("Tea; now"))));
    QTRY_COMPARE(GridRows(form), 1);
    // 5 March 2024, 12:00 on the tests' clock; en_GB.UTF-8
    QCOMPARE(FileOf(fixture), QByteArray("\xEF\xBB\xBF"
                                         "1;05/03/2024 12:10:00;Tea; now\r\n"));
    QVERIFY(!form.isVisible());
}

void TestRunningCopy::an_ending_copy_does_nothing() {
    MainFormFixture fixture;
    TMainForm& form = fixture.Create();
    // taken just before the quit, carried out after it
    QVERIFY(ReceiveRequest(form, Request(Action::Add, 10, QStringLiteral("too late"))));
    QVERIFY(ReceiveRequest(form, Request(Action::Start)));
    form.aTerminateExecute();
    QVERIFY(form.Ended());
    QVERIFY(!ReceiveRequest(form, Request(Action::Toggle)));
    QCoreApplication::processEvents();
    QVERIFY(!form.isVisible());
    QCOMPARE(FileOf(fixture), QByteArray("\xEF\xBB\xBF"));
}

QTEST_MAIN(TestRunningCopy)
#include "test_running_copy.moc"
