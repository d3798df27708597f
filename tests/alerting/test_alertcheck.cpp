// The due-alert check and the alert windows' buttons, driven tick by tick with a set clock.

#include "Fakes.h"
#include "TestConstants.h"
#include "gui/widgets/AlertPopup.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
constexpr TDateTime Now = fixture::Now;
constexpr TDateTime OneMs = 1.0 / MSecsPerDay;

// Fixture for one test. It builds a main form through the fixture and stops its timer, so alerts
// are checked only when the test calls Timer1Timer itself. The window manager gets a fixed
// 1280x800 work area, so window placement does not depend on the screen the tests run on.
class Check {
public:
    Check() {
        form = &fixture.Create();
        UI(*form).Timer1()->stop();
        UI(*form).AlertWndManager()->SetWorkArea(QRect(0, 0, 1280, 800));
    }

    // Returns the stored alert by reference, so a test can read its time after a window button has
    // changed it.
    TAlert& Add(int id, const QString& subject, TDateTime when) {
        return AddAlertTo(*form, id, subject, when);
    }
    // Deletes as the Delete command does: by position, then the grid refreshes.
    void DeleteAt(int position) { UI(*form).Book()->Delete(position); }
    // The alert list's subjects in list order; tests compare these against what should remain
    // after a button or a delete.
    QStringList Subjects() const {
        QStringList subjects;
        for (int i = 0; i < UI(*form).AlertList()->Count(); ++i)
            subjects << UI(*form).AlertList()->Alerts(i)->Temat();
        return subjects;
    }
    // Texts of the manager's windows in the manager's order; a newly opened window shows up last.
    QStringList WindowTexts() const {
        QStringList texts;
        for (int i = 0; i < UI(*form).AlertWndManager()->Count(); ++i)
            texts << UI(*form).AlertWndManager()->Items(i)->Text();
        return texts;
    }
    // First window showing this text, or null when none does; tests use the null result to confirm
    // a window has closed.
    TAlertWindow* Window(const QString& text) const {
        for (int i = 0; i < UI(*form).AlertWndManager()->Count(); ++i)
            if (UI(*form).AlertWndManager()->Items(i)->Text() == text)
                return UI(*form).AlertWndManager()->Items(i);
        return nullptr;
    }
    // Presses a window button as the user does.
    static void Press(TAlertWindow* window, int button) {
        // A missing window or popup fails the check here instead of crashing on the click.
        QVERIFY(window && window->Popup());
        // click() emits the button's clicked signal as a real press would; in these tests button 0
        // deletes the alert and button 1 postpones it.
        window->Popup()->WindowButton(button)->click();
    }

    // Owns the form; the form pointer points into it and is valid only while the fixture lives.
    MainFormFixture fixture;
    TMainForm* form = nullptr;
};
} // namespace

class TestAlertCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An alert is due only once the clock is past its time: at exactly Now nothing opens, while
    // one millisecond earlier exactly one window and one sound appear.
    void dueOnlyStrictlyAfterItsTime_data() {
        QTest::addColumn<TDateTime>("when");
        QTest::addColumn<int>("windows");
        QTest::newRow("a millisecond ago") << Now - OneMs << 1;
        QTest::newRow("now") << Now << 0;
        QTest::newRow("a millisecond ahead") << Now + OneMs << 0;
        QTest::newRow("yesterday") << Now - 1.0 << 1;
    }
    void dueOnlyStrictlyAfterItsTime() {
        QFETCH(TDateTime, when);
        QFETCH(int, windows);
        Check c;
        c.Add(1, QStringLiteral("tea"), when);
        c.form->Timer1Timer();
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), windows);
        // Each window that opens plays the sound once, so the sound count equals the window count.
        QCOMPARE(c.fixture.soundPlays, windows);
        if (windows) {
            const TAlertWindow* window = UI(*c.form).AlertWndManager()->Items(0);
            QCOMPARE(window->Caption(), QStringLiteral("Corvane"));
            QCOMPARE(window->Text(), QStringLiteral("tea"));
            QCOMPARE(window->ImageIndex(), -1);
        }
    }

    // Due alerts open in list order, and each opens only once. Ticks that find nothing new play no
    // sound, because alerts that already have windows are remembered.
    void dueAlertsOpenOnceEachInListOrder() {
        Check c;
        c.Add(1, QStringLiteral("a"), Now - MinutesSpan(30));
        c.Add(2, QStringLiteral("later"), Now + MinutesSpan(1));
        c.Add(3, QStringLiteral("b"), Now - MinutesSpan(1));
        c.form->Timer1Timer();
        QCOMPARE(c.WindowTexts(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(c.fixture.soundPlays, 2);
        c.form->Timer1Timer();
        c.form->Timer1Timer();
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 2);
        QCOMPARE(c.fixture.soundPlays, 2);
        // the clock passes the third one
        c.fixture.SetNow(Now + MinutesSpan(2));
        c.form->Timer1Timer();
        QCOMPARE(c.WindowTexts().last(), QStringLiteral("later"));
        QCOMPARE(c.fixture.soundPlays, 3);
    }

    // A window that closes without a button leaves its alert due; the next tick shows it again.
    void windowClosedWithoutButtonComesBack() {
        Check c;
        // A 50 ms display time lets the window close by itself well inside the 1000 ms wait below.
        UI(*c.form).AlertWndManager()->SetDisplayTime(50);
        c.Add(1, QStringLiteral("a"), Now - MinutesSpan(1));
        c.form->Timer1Timer();
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(UI(*c.form).AlertWndManager()->Count(), 0, 1000);
        // Closing on its own removes nothing: the alert is still in the list and still due, so the
        // next tick plays a second sound.
        QCOMPARE(c.Subjects(), QStringList({QStringLiteral("a")}));
        c.form->Timer1Timer();
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 1);
        QCOMPARE(c.fixture.soundPlays, 2);
    }

    // Postponing adds 5 minutes to the stored time, not to the current time. When 10 minutes
    // overdue, the new time is Now - 5 min and still due; when 2 minutes overdue, it is Now + 3
    // min and not due.
    void postponeMovesTheStoredTime_data() {
        QTest::addColumn<int>("overdueMinutes");
        QTest::addColumn<bool>("dueAgain");
        QTest::newRow("10 minutes overdue stays due") << 10 << true;
        QTest::newRow("2 minutes overdue is no longer due") << 2 << false;
    }
    void postponeMovesTheStoredTime() {
        QFETCH(int, overdueMinutes);
        QFETCH(bool, dueAgain);
        Check c;
        const TDateTime when = Now - MinutesSpan(overdueMinutes);
        TAlert& alert = c.Add(1, QStringLiteral("a"), when);
        c.form->Timer1Timer();
        // The spy starts after the tick, so it counts only the change caused by the button press.
        QSignalSpy refreshed(UI(*c.form).AlertDataSource(), &QAbstractItemModel::dataChanged);
        Check::Press(c.Window(QStringLiteral("a")), 1);
        QCOMPARE(alert.AlarmDateTimie(), when + MinutesSpan(5));
        // the grid is told of the alert's row at once
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(refreshed.first().first().toModelIndex().row(), 0);
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 0);
        c.form->Timer1Timer();
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), dueAgain ? 1 : 0);
    }

    // The delete button removes the alert from the list and its row from the grid, while the alert
    // that is not due stays.
    void deleteRemovesTheAlertAndItsRow() {
        Check c;
        c.Add(1, QStringLiteral("a"), Now - MinutesSpan(1));
        c.Add(2, QStringLiteral("b"), Now + MinutesSpan(1));
        c.form->Timer1Timer();
        Check::Press(c.Window(QStringLiteral("a")), 0);
        QCOMPARE(c.Subjects(), QStringList({QStringLiteral("b")}));
        QCOMPARE(UI(*c.form).AlertDataSource()->rowCount(), 1);
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 0);
        QVERIFY(!QFile::exists(c.fixture.DataFilePath()));
    }

    // Alerts sharing an ID get one window: the earlier one's subject, the later one's buttons.
    void sharedIdsShareOneWindow() {
        Check c;
        c.Add(7, QStringLiteral("first"), Now - MinutesSpan(2));
        c.Add(7, QStringLiteral("second"), Now - MinutesSpan(1));
        c.form->Timer1Timer();
        // The second alert with ID 7 opens no window of its own and plays no sound.
        QCOMPARE(c.WindowTexts(), QStringList({QStringLiteral("first")}));
        QCOMPARE(c.fixture.soundPlays, 1);
        // Delete acts on the later alert, "second", so "first" remains. Still due and now without
        // a window, it reopens on the next tick.
        Check::Press(c.Window(QStringLiteral("first")), 0);
        QCOMPARE(c.Subjects(), QStringList({QStringLiteral("first")}));
        c.form->Timer1Timer();
        QCOMPARE(c.WindowTexts(), QStringList({QStringLiteral("first")}));
    }

    // A tick over an empty list still refreshes the grid at the tick's instant, here one day after
    // Now.
    void emptyListOnlyRefreshesTheGrid() {
        Check c;
        c.fixture.SetNow(Now + 1.0);
        c.form->Timer1Timer();
        // the grid was refreshed at the tick's instant, and had nothing to show
        QCOMPARE(UI(*c.form).AlertDataSource()->RefreshInstant(), Now + 1.0);
        QCOMPARE(UI(*c.form).AlertDataSource()->rowCount(), 0);
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 0);
        QCOMPARE(c.fixture.soundPlays, 0);
    }

    // A window keeps acting on the alert it shows when alerts before it leave the list, and
    // only closes when its own alert has gone.
    void buttonsActOnTheAlertShown_data() {
        // The "removed" alert is deleted by position before the "pressed" window's button is used.
        // When the two are the same, the window's alert is already gone, so the press only closes
        // the window and leaves the other two alerts untouched.
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("left");
        const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
        QTest::newRow("delete b after a went") << a << b << 0 << QStringList{c};
        QTest::newRow("delete c, the last, after a went") << a << c << 0 << QStringList{b};
        QTest::newRow("postpone c after a went") << a << c << 1 << QStringList{b, c};
        QTest::newRow("delete on b's window after b went") << b << b << 0 << QStringList{a, c};
        QTest::newRow("postpone on c's window after c went") << c << c << 1 << QStringList{a, b};
    }
    void buttonsActOnTheAlertShown() {
        QFETCH(QString, removed);
        QFETCH(QString, pressed);
        QFETCH(int, button);
        QFETCH(QStringList, left);
        Check c;
        const TDateTime when = Now - MinutesSpan(1);
        c.Add(1, QStringLiteral("a"), when);
        c.Add(2, QStringLiteral("b"), when);
        c.Add(3, QStringLiteral("c"), when);
        c.form->Timer1Timer();
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 3);
        // The position comes from the list as it is now, so deleting "a" shifts "b" and "c" down
        // by one place.
        c.DeleteAt(static_cast<int>(c.Subjects().indexOf(removed)));

        Check::Press(c.Window(pressed), button);
        QCOMPARE(c.Subjects(), left);
        // In every row the pressed window closes, whether or not its alert was still there.
        QVERIFY(!c.Window(pressed));
        // The only alert whose time has changed is the pressed one, and only when postponed: by
        // exactly 5 minutes.
        for (int i = 0; i < UI(*c.form).AlertList()->Count(); ++i) {
            const TAlert& alert = *UI(*c.form).AlertList()->Alerts(i);
            const bool postponed = alert.Temat() == pressed && button == 1;
            QCOMPARE(alert.AlarmDateTimie(), postponed ? when + MinutesSpan(5) : when);
        }
    }

    // The list reloaded: the new alerts carry the old IDs, but an old window belongs to none.
    void windowOfAReplacedListOnlyCloses() {
        // After Clear, the new alert has the old ID 1, but delete on the old window must not
        // remove it.
        Check c;
        c.Add(1, QStringLiteral("old"), Now - MinutesSpan(1));
        c.form->Timer1Timer();
        UI(*c.form).Book()->Clear();
        c.Add(1, QStringLiteral("new"), Now + MinutesSpan(1));
        Check::Press(c.Window(QStringLiteral("old")), 0);
        QCOMPARE(c.Subjects(), QStringList({QStringLiteral("new")}));
        QCOMPARE(UI(*c.form).AlertWndManager()->Count(), 0);
    }

    // After an earlier alert leaves the list, the check still knows which alerts have windows.
    void shownFollowsTheAlertNotItsPosition() {
        // Deleting "a" at position 0 moves "b" to position 0, and "d" then takes position 1. The
        // second tick opens only "d", giving three windows and three sounds. The window for "a"
        // stays open, because deleting an alert does not close its window.
        Check c;
        const TDateTime when = Now - MinutesSpan(1);
        c.Add(1, QStringLiteral("a"), when);
        c.Add(2, QStringLiteral("b"), when);
        c.form->Timer1Timer();
        c.DeleteAt(0);
        c.Add(3, QStringLiteral("d"), when);
        c.form->Timer1Timer();
        QCOMPARE(c.WindowTexts(),
                 QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
        QCOMPARE(c.fixture.soundPlays, 3);
    }
};

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestAlertCheck)
#include "test_alertcheck.moc"
