// The alert dialog, driven as a person would while its modal loop runs: what it writes into the
// alert for each way of filling it in, and what it leaves alone.

#include "DialogDriver.h"
#include "TestConstants.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/uDAT.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {
// The tests' clock value, fixture::Day plus half a day; init sets FNow to it before every test.
constexpr TDateTime Noon = fixture::Now;
// fixture::Day plus one whole day, at 00:00. Alerts start here so that any alarm the dialog writes
// for today differs from the one they held.
constexpr TDateTime Tomorrow = 45357;

// Adds a time of day to a day as a fraction of 86400 seconds. For example, At(fixture::Day, 7, 30)
// is 45356 + 27000 / 86400 = 45356.3125.
TDateTime At(TDateTime day, int hour, int minute, int second = 0) {
    return day + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The three ways a user can leave the dialog without confirming, used as a data column for the
// cancel tests.
enum class Ending { Esc, CancelButton, CloseBox };

// Esc goes to whichever widget has the focus, as a real key press would. CloseBox calls close(),
// as the window's close box does, rather than clicking a button.
void End(TNewAlertFrm& dialog, Ending ending) {
    switch (ending) {
    case Ending::Esc:
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        break;
    case Ending::CancelButton:
        QTest::mouseClick(dialog.cxButton2, Qt::LeftButton);
        break;
    case Ending::CloseBox:
        dialog.close();
        break;
    }
}
} // namespace

// Both enums travel through QTest data columns and QFETCH, which need them registered as
// metatypes.
Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(TAlertDialogMode)

class TestDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The source lambda reads FNow each time the clock is asked. A test can therefore move time by
    // assigning FNow, even while the dialog is open.
    void init() {
        Clock::SetSourceForTesting([this] { return FNow; });
        FNow = Noon;
    }
    // Clears the test clock source. It also checks that no test leaves NewAlertFrm set once its
    // dialog call has returned.
    void cleanup() {
        Clock::SetSourceForTesting({});
        QVERIFY(!NewAlertFrm);
    }

    // MinutesToTime turns minutes into a day fraction and treats a negative count as zero. For
    // example, 999 minutes is 16 h 39 min, that is 999 / 1440.
    void minutesToTime_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<TDateTime>("span");
        QTest::newRow("negative") << -5 << 0.0;
        QTest::newRow("zero") << 0 << 0.0;
        QTest::newRow("one") << 1 << 1 / 1440.0;
        QTest::newRow("999") << 999 << (16 * 60 + 39) / 1440.0;
    }
    void minutesToTime() {
        QFETCH(int, minutes);
        QFETCH(TDateTime, span);
        QCOMPARE(MinutesToTime(minutes), span);
    }

    // The form as the user meets it: its window, its page, where the focus starts and where Tab
    // takes it; NewAlertFrm names it exactly while the call runs.
    void formAndFocus_data() {
        QTest::addColumn<TAlertDialogMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("timer") << dmTimer << QStringLiteral("New alert");
        QTest::newRow("clock") << dmClock << QStringLiteral("New alert");
        QTest::newRow("edit") << dmEdit << QStringLiteral("Edit alert");
    }
    // The form ends through Esc, so ShowAlertDialog must return false and the alert is left
    // untouched.
    void formAndFocus() {
        QFETCH(TAlertDialogMode, mode);
        QFETCH(QString, caption);
        TAlert alert(3);
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QCOMPARE(dialog.windowTitle(), caption);
            QVERIFY(dialog.isModal());
            // drawn for 500 x 90; a font that needs more room makes it larger (test_dialog_text
            // checks that every text reads whole)
            QVERIFY(dialog.width() >= 500 && dialog.height() >= 90);
            // Equal minimum and maximum sizes mean the user cannot resize the dialog.
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
            const Qt::WindowFlags flags = dialog.windowFlags();
            QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            // The check allows 8 pixels of Manhattan distance between the dialog's centre and the
            // centre of the primary screen.
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            // centred, give or take the window frame, which is known only once it shows
            const QPoint offset = dialog.geometry().center() - centre;
            QVERIFY(offset.manhattanLength() <= 8);
            // Tahoma, or a family of its width, 11 px
            QCOMPARE(dialog.font().families(), TNewAlertFrm::TextFamilies);
            QCOMPARE(dialog.font().pixelSize(), 11);
            // The page tabs are hidden, so only the mode chooses the page.
            QVERIFY(!dialog.pgcMainPager->findChild<QTabBar*>()->isVisible());
            QCOMPARE(dialog.btnOK->text(), QStringLiteral("OK"));
            // Cancel, then OK, at the bottom right, at least 75 x 25 each
            QCOMPARE(dialog.btnOK->size().expandedTo(QSize(75, 25)), dialog.btnOK->size());
            QVERIFY(dialog.width() - dialog.btnOK->geometry().right() < 20);
            QVERIFY(dialog.btnOK->isDefault());
            QCOMPARE(dialog.cxButton2->text(), QStringLiteral("Cancel"));
            QCOMPARE(dialog.cxButton2->size(), dialog.btnOK->size());
            QCOMPARE(dialog.cxButton2->y(), dialog.btnOK->y());
            QVERIFY(dialog.cxButton2->geometry().right() < dialog.btnOK->x());

            // Timer mode opens on page 0. Clock and edit modes share page 1.
            const bool timer = mode == dmTimer;
            QCOMPARE(dialog.pgcMainPager->currentIndex(), timer ? 0 : 1);
            QWidget* field = timer ? static_cast<QWidget*>(dialog.teTimer) : dialog.teHour;
            QWidget* subject = timer ? dialog.teMessage : dialog.teHourMessage;
            // Tab runs from the field to the subject, then to Cancel and OK, and then wraps back
            // to the field. That is why the field appears at both ends of the chain.
            const QList<QWidget*> chain{field, subject, dialog.cxButton2, dialog.btnOK, field};
            QCOMPARE(QApplication::focusWidget(), field);
            for (qsizetype i = 1; i < chain.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), chain[i]);
            }
            End(dialog, Ending::Esc);
        });
        QVERIFY(!ShowAlertDialog(alert, mode));
        QVERIFY(!NewAlertFrm);
    }

    // The timer page: the alarm is the moment of confirmation plus the minutes typed, and the
    // subject is kept exactly as typed. A field that holds no number is an error and changes
    // nothing.
    void timerPage_data() {
        // Typing is stored as an event list so that rows can mix key presses, such as Right to
        // skip a position, with the characters themselves.
        QTest::addColumn<QTestEventList>("typing");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("error");
        auto keys = [](const QString& text) {
            QTestEventList list;
            list.addKeyClicks(text);
            return list;
        };
        QTest::newRow("0") << keys(QStringLiteral("0")) << 0 << QString();
        // The timer field shows three positions. Typing one digit leaves the other two blank, and
        // the value still reads as 5.
        QTest::newRow("5 and two blanks") << keys(QStringLiteral("5")) << 5 << QString();
        QTest::newRow("480") << keys(QStringLiteral("480")) << 480 << QString();
        QTest::newRow("999") << keys(QStringLiteral("999")) << 999 << QString();
        // A fourth key press finds no free position, so 1234 is read as 123.
        QTest::newRow("a fourth digit has no place")
            << keys(QStringLiteral("1234")) << 123 << QString();
        QTestEventList leadingBlank;
        leadingBlank.addKeyClick(Qt::Key_Right);
        leadingBlank.addKeyClicks(QStringLiteral("42"));
        QTest::newRow("blank then 42") << leadingBlank << 42 << QString();
        // In an error row, the minutes value -1 is never used; only the message is compared.
        QTest::newRow("letters are refused") << keys(QStringLiteral("ab")) << -1
                                             << QStringLiteral("'' is not a valid integer value");
        QTest::newRow("blank") << QTestEventList() << -1
                               << QStringLiteral("'' is not a valid integer value");
        QTestEventList split = keys(QStringLiteral("5"));
        split.addKeyClick(Qt::Key_Right);
        split.addKeyClicks(QStringLiteral("3"));
        // A blank between two digits is an error, and the message quotes the text with its blank.
        QTest::newRow("digits split by a blank")
            << split << -1 << QStringLiteral("'5 3' is not a valid integer value");
    }
    void timerPage() {
        QFETCH(QTestEventList, typing);
        QFETCH(int, minutes);
        QFETCH(QString, error);
        TAlert alert(7);
        alert.SetTemat(QStringLiteral("before"));
        alert.SetAlarmDateTimie(Tomorrow);
        // The time of opening carries 17 s and 0.25 s, so the alarm must keep the seconds and
        // milliseconds of the clock rather than round them.
        FNow = At(Noon, 0, 0, 17) + 0.25 / 86400; // seconds and milliseconds count
        const QString subject = QStringLiteral("  call Ann ");
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            typing.simulate(dialog.teTimer);
            QTest::keyClicks(dialog.teMessage, subject);
            FNow += 1 / 1440.0; // the moment of confirmation counts, not that of opening
            QTest::keyClick(dialog.teMessage, Qt::Key_Return);
        });
        // In these rows, ShowAlertDialog must throw EConvertError. The dialog must still be
        // released, and the alert must keep both its old subject and its old alarm.
        if (!error.isEmpty()) {
            QString message;
            try {
                ShowAlertDialog(alert, dmTimer);
            } catch (const EConvertError& e) {
                message = e.Message();
            }
            QCOMPARE(message, error);
            QVERIFY(!NewAlertFrm);
            QCOMPARE(alert.Temat(), QStringLiteral("before"));
            QCOMPARE(alert.AlarmDateTimie(), Tomorrow);
            return;
        }
        QVERIFY(ShowAlertDialog(alert, dmTimer));
        // For example, with 480 minutes the alarm is FNow + 480 / 1440, that is a third of a day
        // after confirmation.
        QCOMPARE(alert.AlarmDateTimie(), FNow + minutes / 1440.0);
        // The leading and trailing spaces in the subject must survive unchanged.
        QCOMPARE(alert.Temat(), subject);
        QCOMPARE(alert.ID(), 7);
    }

    // The clock page and the edit: the alarm is today at the time in the field; an edit moves
    // the alert to today and keeps its time unless the user types another. A time still being
    // typed when Enter is pressed counts.
    void clockPage_data() {
        QTest::addColumn<TAlertDialogMode>("mode");
        QTest::addColumn<TDateTime>("now");
        QTest::addColumn<QString>("typedTime");
        QTest::addColumn<QString>("typedSubject");
        QTest::addColumn<TDateTime>("alarm");
        QTest::addColumn<QString>("subject");
        const QString none;
        const QString tea = QStringLiteral("tea");
        // The field starts at 00:00. Confirming it at noon gives midnight of the same day, even
        // though that moment has already passed.
        QTest::newRow("left at 00:00 is today at midnight")
            << dmClock << Noon << none << tea << At(fixture::Day, 0, 0) << tea;
        // At 00:05, a typed 23:59 gives At(fixture::Day, 23, 59), still on today's date.
        QTest::newRow("23:59 at 00:05 is almost a day ahead")
            << dmClock << At(fixture::Day, 0, 5) << QStringLiteral("23:59") << tea
            << At(fixture::Day, 23, 59) << tea;
        QTest::newRow("typed without the colon") << dmClock << Noon << QStringLiteral("0730")
                                                 << none << At(fixture::Day, 7, 30) << QString();
        // The editor shows only hours and minutes (08:00), but leaving the field untouched keeps
        // the alert's 17 seconds while moving its date to today.
        QTest::newRow("edit unchanged moves to today")
            << dmEdit << Noon << none << none << At(fixture::Day, 8, 0, 17)
            << QStringLiteral("dentist");
        // A typed 09:45 replaces the whole time, seconds included. The typed subject is appended
        // after the existing one, because End is pressed before typing.
        QTest::newRow("edit with a typed time has no seconds")
            << dmEdit << Noon << QStringLiteral("09:45") << QStringLiteral(" again")
            << At(fixture::Day, 9, 45) << QStringLiteral("dentist again");
    }
    void clockPage() {
        QFETCH(TAlertDialogMode, mode);
        QFETCH(TDateTime, now);
        QFETCH(QString, typedTime);
        QFETCH(QString, typedSubject);
        QFETCH(TDateTime, alarm);
        QFETCH(QString, subject);
        FNow = now;
        TAlert alert(4);
        alert.SetTemat(QStringLiteral("dentist"));
        alert.SetAlarmDateTimie(At(Tomorrow, 8, 0, 17));
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            if (mode == dmEdit) {
                QCOMPARE(dialog.teHour->text(), QStringLiteral("08:00"));
                QCOMPARE(dialog.teHourMessage->text(), QStringLiteral("dentist"));
            }
            // keyClicks with an empty string types nothing, so rows without a typed time keep the
            // field's starting value.
            QTest::keyClicks(dialog.teHour, typedTime);
            if (!typedSubject.isEmpty()) {
                QTest::keyClick(dialog.teHourMessage, Qt::Key_End);
                QTest::keyClicks(dialog.teHourMessage, typedSubject);
                // The focus returns to the time field so that Enter below is pressed there, with
                // any typed time not yet committed.
                dialog.teHour->setFocus();
            }
            // Enter while the time field has the focus
            QTest::keyClick(dialog.teHour, Qt::Key_Return);
        });
        QVERIFY(ShowAlertDialog(alert, mode));
        QCOMPARE(alert.AlarmDateTimie(), alarm);
        QCOMPARE(alert.Temat(), subject);
        QCOMPARE(alert.ID(), 4);
    }

    // Every way of cancelling leaves the alert as it was, whatever the user typed.
    void cancelLeavesTheAlertAlone_data() {
        QTest::addColumn<TAlertDialogMode>("mode");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("timer, Esc") << dmTimer << Ending::Esc;
        QTest::newRow("clock, Cancel") << dmClock << Ending::CancelButton;
        QTest::newRow("edit, Esc") << dmEdit << Ending::Esc;
        QTest::newRow("edit, Cancel") << dmEdit << Ending::CancelButton;
        QTest::newRow("edit, close box") << dmEdit << Ending::CloseBox;
    }
    void cancelLeavesTheAlertAlone() {
        QFETCH(TAlertDialogMode, mode);
        QFETCH(Ending, ending);
        TAlert alert(2);
        alert.SetTemat(QStringLiteral("keep"));
        alert.SetAlarmDateTimie(At(Tomorrow, 8, 0));
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            // Text goes into all four fields, on both pages, so that anything a cancel wrongly
            // applied would show up in the alert.
            QTest::keyClicks(dialog.teTimer, QStringLiteral("15"));
            QTest::keyClicks(dialog.teMessage, QStringLiteral("x"));
            QTest::keyClicks(dialog.teHour, QStringLiteral("1111"));
            QTest::keyClicks(dialog.teHourMessage, QStringLiteral("y"));
            // The focus is left in the time field, with the typed text pending, when the dialog is
            // ended.
            dialog.teHour->setFocus();
            End(dialog, ending);
        });
        // Every ending must make ShowAlertDialog return false.
        QVERIFY(!ShowAlertDialog(alert, mode));
        QCOMPARE(alert.Temat(), QStringLiteral("keep"));
        QCOMPARE(alert.AlarmDateTimie(), At(Tomorrow, 8, 0));
    }

    // Each call has a dialog of its own: nothing typed or loaded in one shows in the next.
    void eachCallStartsBlank() {
        // The first call is an edit, which loads "old" and 06:30 into the form. The second call
        // confirms a timer alert, so the alert now holds "first".
        TAlert alert(1);
        alert.SetTemat(QStringLiteral("old"));
        alert.SetAlarmDateTimie(At(Tomorrow, 6, 30));
        WhenDialogOpens([](TNewAlertFrm& dialog) { End(dialog, Ending::Esc); });
        QVERIFY(!ShowAlertDialog(alert, dmEdit));
        WhenDialogOpens([](TNewAlertFrm& dialog) {
            QTest::keyClicks(dialog.teTimer, QStringLiteral("15"));
            QTest::keyClicks(dialog.teMessage, QStringLiteral("first"));
            QTest::keyClick(dialog.teMessage, Qt::Key_Return);
        });
        QVERIFY(ShowAlertDialog(alert, dmTimer));
        // After those two calls, each new timer or clock dialog must show the new-alert title, a
        // blank three-position timer field, empty subjects and 00:00.
        for (const TAlertDialogMode mode : {dmTimer, dmClock}) {
            WhenDialogOpens([](TNewAlertFrm& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("New alert"));
                QCOMPARE(dialog.teTimer->displayText(), QStringLiteral("   "));
                QCOMPARE(dialog.teMessage->text(), QString());
                QCOMPARE(dialog.teHour->time(), QTime(0, 0));
                QCOMPARE(dialog.teHourMessage->text(), QString());
                End(dialog, Ending::Esc);
            });
            QVERIFY(!ShowAlertDialog(alert, mode));
        }
    }

    // A call while a dialog is open opens no second one and leaves its alert alone.
    void oneDialogAtATime() {
        TAlert first(1);
        TAlert second(2);
        second.SetTemat(QStringLiteral("second"));
        bool nestedResult = true;
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            // The inner call runs while the outer dialog's modal loop is active. It must return
            // without replacing NewAlertFrm or hiding the open dialog.
            nestedResult = ShowAlertDialog(second, dmEdit);
            QCOMPARE(NewAlertFrm, &dialog);
            QVERIFY(dialog.isVisible());
            QTest::keyClicks(dialog.teTimer, QStringLiteral("1"));
            QTest::keyClick(dialog.teTimer, Qt::Key_Return);
        });
        QVERIFY(ShowAlertDialog(first, dmTimer));
        QVERIFY(!nestedResult);
        QCOMPARE(second.Temat(), QStringLiteral("second"));
        // One minute typed in the outer dialog, with the clock still at Noon, gives Noon + 1 /
        // 1440. The second alert keeps its subject.
        QCOMPARE(first.AlarmDateTimie(), Noon + 1 / 1440.0);
    }

private:
    // The time the test clock reports. init resets it to Noon, and tests change it to move the
    // clock.
    TDateTime FNow = Noon;
};

// The Q_OBJECT class is declared in this .cpp file, so the moc output included below is needed to
// build it.
QTEST_MAIN(TestDialog)
#include "test_dialog.moc"
