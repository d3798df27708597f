// The grid's time-shift buttons, clicked as the user does in a sorted grid, and the colour of
// overdue rows.

#include "Fakes.h"
#include "TestConstants.h"
#include "gui/widgets/TimeShiftDelegate.h"

#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
constexpr TDateTime Now = fixture::Now;
constexpr TDateTime OneMs = 1.0 / MSecsPerDay;

class Grid {
public:
    Grid() {
        form = &fixture.Create();
        UI(*form).Timer1()->stop();
        form->resize(600, 400);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    TAlert& Add(int id, const QString& subject, TDateTime when) {
        return AddAlertTo(*form, id, subject, when);
    }
    // The row the user sees with that subject.
    int RowOf(const QString& subject) const {
        const QAbstractItemModel* model = UI(*form).cxAlarmView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TAlertDataSource::ColumnSubject).data().toString() == subject)
                return row;
        return -1;
    }
    // Clicks button index of the row with that subject.
    void Click(const QString& subject, int button) {
        QTableView* view = UI(*form).cxAlarmView();
        auto* delegate = qobject_cast<TTimeShiftDelegate*>(
            view->itemDelegateForColumn(TAlertDataSource::ColumnButtons));
        QVERIFY(delegate);
        const QModelIndex cell =
            view->model()->index(RowOf(subject), TAlertDataSource::ColumnButtons);
        view->scrollTo(cell);
        const QRect rect = delegate->ButtonRect(view->visualRect(cell), button);
        QVERIFY(rect.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    MainFormFixture fixture;
    TMainForm* form = nullptr;
};
} // namespace

class TestTimeShift : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsShiftTheClickedRowsAlert_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("minutes");
        QTest::newRow("-5") << 0 << -5;
        QTest::newRow("-10") << 1 << -10;
        QTest::newRow("+5") << 2 << 5;
        QTest::newRow("+10") << 3 << 10;
    }
    void buttonsShiftTheClickedRowsAlert() {
        QFETCH(int, button);
        QFETCH(int, minutes);
        Grid g;
        TAlert& a = g.Add(1, QStringLiteral("apples"), Now + 1.0);
        TAlert& b = g.Add(2, QStringLiteral("bread"), Now + 2.0);
        TAlert& c = g.Add(3, QStringLiteral("cheese"), Now + 3.0);
        // sorted by subject, backwards: the rows run against the list; the focus is elsewhere,
        // so only a click that focuses its row first reaches "bread"
        UI(*g.form).cxAlarmView()->sortByColumn(TAlertDataSource::ColumnSubject,
                                                Qt::DescendingOrder);
        QCOMPARE(g.RowOf(QStringLiteral("cheese")), 0);
        UI(*g.form).cxAlarmView()->setCurrentIndex(UI(*g.form).cxAlarmView()->model()->index(0, 1));

        g.Click(QStringLiteral("bread"), button);
        QCOMPARE(b.AlarmDateTimie(), Now + 2.0 + MinutesSpan(minutes));
        QCOMPARE(a.AlarmDateTimie(), Now + 1.0);
        QCOMPARE(c.AlarmDateTimie(), Now + 3.0);
        QCOMPARE(UI(*g.form)
                     .cxAlarmView()
                     ->model()
                     ->index(g.RowOf(QStringLiteral("bread")), TAlertDataSource::ColumnAlarmTime)
                     .data()
                     .toDateTime(),
                 ToQDateTime(Now + 2.0 + MinutesSpan(minutes)));
    }

    void clicksAddUp() {
        Grid g;
        TAlert& a = g.Add(1, QStringLiteral("a"), Now);
        for (int i = 0; i < 3; ++i)
            g.Click(QStringLiteral("a"), 2);
        QCOMPARE(a.AlarmDateTimie(), Now + MinutesSpan(15));
    }

    void minusTenCrossesMidnight() {
        Grid g;
        const TDateTime fiveAfterMidnight = FromDateAndTime(QDate(2024, 3, 5), QTime(0, 5));
        TAlert& a = g.Add(1, QStringLiteral("a"), fiveAfterMidnight);
        g.Click(QStringLiteral("a"), 1);
        QCOMPARE(DateOf(a.AlarmDateTimie()), QDate(2024, 3, 4));
        QCOMPARE(TimeOf(a.AlarmDateTimie()), QTime(23, 55));
    }

    // A shift the data file could not carry is refused with the conversion error, shown in the
    // error box from the button's click, and the alert keeps its time.
    void shiftOutOfTheFilesRangeIsRefused_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("button");
        QTest::newRow("+10 past 9999") << QDate(9999, 12, 31) << QTime(23, 55) << 3;
        QTest::newRow("-5 before year 1") << QDate(1, 1, 1) << QTime(0, 4) << 0;
    }
    void shiftOutOfTheFilesRangeIsRefused() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(int, button);
        Grid g;
        const TDateTime when = FromDateAndTime(date, time);
        TAlert& a = g.Add(1, QStringLiteral("edge"), when);
        g.Click(QStringLiteral("edge"), button);
        QCOMPARE(g.fixture.errors.size(), 1);
        QVERIFY2(g.fixture.errors.first().contains(QStringLiteral("is not a valid date and time")),
                 qPrintable(g.fixture.errors.first()));
        QCOMPARE(a.AlarmDateTimie(), when);
    }

    // Where two alerts share an ID, a button in either row shifts the later one in the list.
    void sharedIdShiftsTheLaterAlert() {
        Grid g;
        TAlert& first = g.Add(4, QStringLiteral("first"), Now + 1.0);
        TAlert& second = g.Add(4, QStringLiteral("second"), Now + 1.0);
        g.Click(QStringLiteral("first"), 3);
        QCOMPARE(first.AlarmDateTimie(), Now + 1.0);
        QCOMPARE(second.AlarmDateTimie(), Now + 1.0 + MinutesSpan(10));
    }

    void overdueRowsAreRedExactlyWhenDue_data() {
        QTest::addColumn<TDateTime>("when");
        QTest::addColumn<bool>("red");
        QTest::newRow("a millisecond ago") << Now - OneMs << true;
        QTest::newRow("now") << Now << false;
        QTest::newRow("a millisecond ahead") << Now + OneMs << false;
        QTest::newRow("last year") << Now - 365.0 << true;
    }
    void overdueRowsAreRedExactlyWhenDue() {
        QFETCH(TDateTime, when);
        QFETCH(bool, red);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        auto alert = std::make_unique<TAlert>(1);
        alert->SetAlarmDateTimie(when);
        UI(form).Book()->Add(std::move(alert));
        const std::optional<QColor> style = UI(form).ContentStyle(0);
        QCOMPARE(style.has_value(), red);
        if (red)
            QCOMPARE(*style, QColor(255, 179, 179));
    }

    // "-5" on an alert due in three minutes makes it overdue: red now, a window at the next tick.
    void shiftIntoThePastMakesItDue() {
        Grid g;
        g.Add(1, QStringLiteral("a"), Now + MinutesSpan(3));
        QVERIFY(!UI(*g.form).ContentStyle(0));
        g.Click(QStringLiteral("a"), 0);
        QVERIFY(UI(*g.form).ContentStyle(0));
        g.form->Timer1Timer();
        QCOMPARE(g.fixture.soundPlays, 1);
    }
};

QTEST_MAIN(TestTimeShift)
#include "test_timeshift.moc"
