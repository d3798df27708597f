// The grid's data source over the alert list, and the sorting layer the grid reads it through.

#include "core/AlertDataSource.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/uDAT.h"
#include "gui/widgets/GridDelegate.h"
#include "gui/widgets/GridSorting.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
// A list of alerts with the given subjects, IDs 1, 2, 3 ..., alarm times a day apart.
struct ListFixture {
    // The fixture's row i gets alarm 45356.5 + i, and valuesHaveTheirTypes reads 45357.5 back as
    // 12:00, so each alert sits at noon of successive days.
    explicit ListFixture(const QStringList& subjects = {QStringLiteral("alpha"),
                                                        QStringLiteral("bravo"),
                                                        QStringLiteral("charlie")}) {
        for (int i = 0; i < subjects.size(); ++i) {
            auto alert = std::make_unique<TAlert>(list.NextID());
            alert->SetTemat(subjects[i]);
            alert->SetAlarmDateTimie(45356.5 + i);
            list.Add(std::move(alert));
        }
        // source was built over the still-empty list, because members are initialised before this
        // body runs. This refresh is what makes it announce the three rows.
        source.DataChanged();
    }
    // list is declared before source so it exists when source is bound to it and is destroyed
    // after source.
    TAlertList list;
    TAlertDataSource source{list};
};

// Every change a model announces, in order, as text: "reset", "insert 2-3", "remove 1-1",
// "data 1-1" (text and colour), "colour 0-2" (the background only).
struct ChangeLog {
    // Each connection uses context as its receiver, so all of them are dropped when the ChangeLog
    // is destroyed.
    explicit ChangeLog(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context,
                         [this] { entries << QStringLiteral("reset"); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context,
                         [this](const QModelIndex&, int first, int last) {
                             entries << QStringLiteral("insert %1-%2").arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context,
                         [this](const QModelIndex&, int first, int last) {
                             entries << QStringLiteral("remove %1-%2").arg(first).arg(last);
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &context,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // Only a roles list of exactly BackgroundRole counts as colour. An empty list,
                // which Qt uses for all roles, or any longer list is logged as "data".
                const bool colourOnly = roles == QList<int>{Qt::BackgroundRole};
                entries << QStringLiteral("%1 %2-%3")
                               .arg(colourOnly ? u"colour"_s : u"data"_s)
                               .arg(from.row())
                               .arg(to.row());
            });
    }
    QObject context;
    QStringList entries;
};
} // namespace

// QTEST_MAIN at the end of the file gives this class its own executable.
class TestGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QAbstractItemModelTester in QtTest mode turns any break of the model rules into a test
    // failure. Here it watches both the source and the sorting proxy, sorted descending by
    // subject, so every insert and remove must also be mapped into sorted positions.
    void passesQtsModelChecksThroughChanges() {
        ListFixture f;
        QAbstractItemModelTester tester(&f.source,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        TGridSorting sorting;
        sorting.setSourceModel(&f.source);
        QAbstractItemModelTester sortingTester(
            &sorting, QAbstractItemModelTester::FailureReportingMode::QtTest);
        sorting.sort(TAlertDataSource::ColumnSubject, Qt::DescendingOrder);

        // AppendRecord, InsertRecord and DeleteRecord announce their rows at once. The Clear below
        // goes through the list, so only the following DataChanged tells of it.
        f.source.AppendRecord();
        f.source.InsertRecord(0);
        f.source.DeleteRecord(1);
        f.list.Clear();
        f.source.DataChanged();
        QCOMPARE(f.source.rowCount(), 0);
        QCOMPARE(sorting.rowCount(), 0);
    }

    // Column 0 is the ID, 1 the alarm time, 2 the subject and 3 the buttons, whose header is the
    // time-shift text. Row 1's 45357.5 comes back as a QDateTime at noon.
    void valuesHaveTheirTypes() {
        ListFixture f;
        QCOMPARE(f.source.GetValue(2, TAlertDataSource::ColumnID).metaType().id(), QMetaType::Int);
        QCOMPARE(f.source.GetValue(2, TAlertDataSource::ColumnID).toInt(), 3);
        const QVariant when = f.source.GetValue(1, TAlertDataSource::ColumnAlarmTime);
        QCOMPARE(when.metaType().id(), QMetaType::QDateTime);
        QCOMPARE(when.toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(12, 0)));
        const QVariant subject = f.source.GetValue(0, TAlertDataSource::ColumnSubject);
        QCOMPARE(subject.metaType().id(), QMetaType::QString);
        QCOMPARE(subject.toString(), QStringLiteral("alpha"));
        // A column without a value, or one out of range, gives an invalid QVariant rather than an
        // error; rows out of range throw instead (see getValueOutsideTheListRaises).
        QVERIFY(!f.source.GetValue(0, TAlertDataSource::ColumnButtons).isValid());
        QVERIFY(!f.source.GetValue(0, -1).isValid());
        QCOMPARE(f.source.headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Time shift (min)"));
    }

    // GetRecordCount reads the list directly and sees 4 at once. The proxy keeps 3 rows until
    // DataChanged announces the new one as a single insert of row 3.
    void theGridSeesANewAlertOnlyAfterDataChanged() {
        ListFixture f;
        TGridSorting sorting;
        sorting.setSourceModel(&f.source);
        QCOMPARE(sorting.rowCount(), 3);
        // The log is attached after the fixture's own refresh, so it records only this test's
        // change.
        ChangeLog log(f.source);
        f.list.Add(std::make_unique<TAlert>(f.list.NextID()));
        QCOMPARE(f.source.GetRecordCount(), 4);
        QCOMPARE(sorting.rowCount(), 3);
        f.source.DataChanged();
        QCOMPARE(log.entries, QStringList{u"insert 3-3"_s});
        QCOMPARE(sorting.rowCount(), 4);
    }

    // A refresh tells the grid what changed since the one before, and nothing else: the grid
    // then does work for those rows only. Qt's model checks watch every step.
    void refreshTellsOnlyWhatChanged_data() {
        // "change" is a small script of steps separated by ", ", each a verb with an optional row.
        // The fixture here has four alerts, so an append lands at row 4 and a clear removes rows
        // 0-3. Neighbouring rows are told as one range ("data 1-2"), rows apart as separate ones.
        // In "deleted and shifted" the data row is numbered after the removal.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("nothing") << u"nothing"_s << QStringList{};
        QTest::newRow("one subject") << u"subject 2"_s << QStringList{u"data 2-2"_s};
        QTest::newRow("one time") << u"time 0"_s << QStringList{u"data 0-0"_s};
        QTest::newRow("same subject again") << u"same subject 1"_s << QStringList{};
        QTest::newRow("two apart")
            << u"subject 0, subject 3"_s << QStringList{u"data 0-0"_s, u"data 3-3"_s};
        QTest::newRow("neighbours together")
            << u"subject 1, subject 2"_s << QStringList{u"data 1-2"_s};
        QTest::newRow("appended") << u"append"_s << QStringList{u"insert 4-4"_s};
        QTest::newRow("inserted first") << u"insert 0"_s << QStringList{u"insert 0-0"_s};
        QTest::newRow("middle deleted") << u"delete 1"_s << QStringList{u"remove 1-1"_s};
        QTest::newRow("deleted and shifted")
            << u"delete 1, time 2"_s << QStringList{u"remove 1-1"_s, u"data 2-2"_s};
        QTest::newRow("all cleared") << u"clear"_s << QStringList{u"remove 0-3"_s};
        // Clearing and then adding one new alert is told as a reset, while a plain clear is told
        // as a remove of rows 0-3.
        QTest::newRow("list replaced") << u"replace"_s << QStringList{u"reset"_s};
        // The clock passes alerts' times: their rows turn red, their text stays.
        QTest::newRow("one falls due") << u"clock 0"_s << QStringList{u"colour 0-0"_s};
        // Now is 45358.6: alerts 0-2 (45356.5, 45357.5, 45358.5) have passed and delta at 45359.5
        // has not, so the three are told as one range.
        QTest::newRow("three fall due") << u"clock 2"_s << QStringList{u"colour 0-2"_s};
    }
    void refreshTellsOnlyWhatChanged() {
        QFETCH(QString, change);
        QFETCH(QStringList, told);
        TDateTime now = 45300.0; // before every alert of the fixture
        // The lambda reads now by reference, so assigning to now moves the clock the source sees.
        // The last line puts the real source back.
        Clock::SetSourceForTesting([&now] { return now; });
        ListFixture f({u"alpha"_s, u"bravo"_s, u"charlie"_s, u"delta"_s});
        QAbstractItemModelTester tester(&f.source,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChangeLog log(f.source);
        for (const QString& step : change.split(u", "_s)) {
            const QStringList words = step.split(u' ');
            // For verbs without a row ("append", "clear", "replace") the last word is not a
            // number; toInt gives 0 and the value goes unused.
            const int row = words.last().toInt();
            if (words[0] == u"subject")
                f.list.Alerts(row)->SetTemat(u"changed"_s);
            else if (words[0] == u"same")
                // equal text in a string of its own: nothing to tell
                f.list.Alerts(row)->SetTemat(QString::fromLatin1("bravo"));
            else if (words[0] == u"time")
                f.list.Alerts(row)->SetAlarmDateTimie(45000.0);
            else if (words[0] == u"append")
                f.list.Add(std::make_unique<TAlert>(f.list.NextID()));
            else if (words[0] == u"insert")
                f.list.Insert(row, std::make_unique<TAlert>(f.list.NextID()));
            else if (words[0] == u"delete")
                f.list.Delete(row);
            else if (words[0] == u"clear")
                f.list.Clear();
            else if (words[0] == u"replace") {
                f.list.Clear();
                f.list.Add(std::make_unique<TAlert>(f.list.NextID()));
            } else if (words[0] == u"clock")
                now = 45356.5 + row + 0.1; // just after that alert's time
        }
        // A single refresh after all the steps, so the log shows what changed since the fixture's
        // refresh, not each step on its own.
        f.source.DataChanged();
        QCOMPARE(log.entries, told);
        // What the grid reads matches the list, row by row.
        QCOMPARE(f.source.rowCount(), f.list.Count());
        for (int i = 0; i < f.list.Count(); ++i) {
            QCOMPARE(f.source.index(i, TAlertDataSource::ColumnSubject).data().toString(),
                     f.list.Alerts(i)->Temat());
            QCOMPARE(f.source.index(i, TAlertDataSource::ColumnID).data().toInt(),
                     f.list.Alerts(i)->ID());
        }
        // A second refresh finds nothing more to tell.
        log.entries.clear();
        // The first refresh took in the new state, so a second one with no change in between must
        // announce nothing.
        f.source.DataChanged();
        QCOMPARE(log.entries, QStringList{});
        Clock::SetSourceForTesting({});
    }

    // A refresh by the clock alone recolours the rows that fell due (or, with the clock set back,
    // are due no more) and tells nothing while no alert has fallen due.
    void clockRefreshRecoloursOnly_data() {
        // The three fixture alerts fall at 45356.5, 45357.5 and 45358.5. In "clock set back",
        // 45357.0 leaves only alert 0 past due, so rows 1-2 are recoloured back. In "then the
        // third", 45357.7 passes no new alert and tells nothing.
        QTest::addColumn<QList<double>>("clock"); // the instants of successive clock refreshes
        QTest::addColumn<QStringList>("told");
        QTest::newRow("none due yet") << QList<double>{45356.0} << QStringList{};
        QTest::newRow("first two fall due")
            << QList<double>{45357.6} << QStringList{u"colour 0-1"_s};
        QTest::newRow("then the third") << QList<double>{45357.6, 45357.7, 45358.6}
                                        << QStringList{u"colour 0-1"_s, u"colour 2-2"_s};
        QTest::newRow("clock set back")
            << QList<double>{45358.6, 45357.0} << QStringList{u"colour 0-2"_s, u"colour 1-2"_s};
    }
    void clockRefreshRecoloursOnly() {
        QFETCH(QList<double>, clock);
        QFETCH(QStringList, told);
        TDateTime now = 45300.0;
        Clock::SetSourceForTesting([&now] { return now; });
        ListFixture f;
        QAbstractItemModelTester tester(&f.source,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChangeLog log(f.source);
        for (const double instant : clock) {
            now = instant;
            // RefreshClock reads the clock source itself, and RefreshInstant reports the instant
            // it used.
            f.source.RefreshClock();
            QCOMPARE(f.source.RefreshInstant(), instant);
        }
        QCOMPARE(log.entries, told);
        // What it told matches a full refresh at the same instant: that one finds nothing more.
        log.entries.clear();
        // The recolouring must leave the source as a full refresh would, or this DataChanged would
        // still find rows to tell.
        f.source.DataChanged();
        QCOMPARE(log.entries, QStringList{});
        Clock::SetSourceForTesting({});
    }

    // Each row writes one column of row 1 ("bravo", ID 2) and lists all three fields expected
    // afterwards, so a write that spilled into another field would fail. A null ID stores 0, "17"
    // is converted to 17, 18:00 becomes the .75 fraction of the day, and a bare number is taken as
    // the alarm time itself.
    void setValueStores_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("alarm");
        QTest::addColumn<QString>("subject");
        const double alarm = 45357.5; // the second alert's own time
        QTest::newRow("null ID") << 0 << QVariant() << 0 << alarm << "bravo";
        QTest::newRow("integer ID") << 0 << QVariant(42) << 42 << alarm << "bravo";
        QTest::newRow("ID as text")
            << 0 << QVariant(QStringLiteral("17")) << 17 << alarm << "bravo";
        QTest::newRow("date-time") << 1 << QVariant(QDateTime(QDate(2024, 3, 7), QTime(18, 0))) << 2
                                   << 45358.75 << "bravo";
        QTest::newRow("number as time") << 1 << QVariant(45000.25) << 2 << 45000.25 << "bravo";
        QTest::newRow("subject") << 2 << QVariant(QStringLiteral("new text")) << 2 << alarm
                                 << "new text";
        QTest::newRow("number as subject") << 2 << QVariant(12) << 2 << alarm << "12";
        // A write to the button column changes no field yet still marks the source modified, as
        // the check after SetValue shows for every row.
        QTest::newRow("button column")
            << 3 << QVariant(QStringLiteral("x")) << 2 << alarm << "bravo";
    }
    void setValueStores() {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        ListFixture f;
        // Editing a value must not reset the model; the count of resets must stay at 0.
        QSignalSpy resets(&f.source, &QAbstractItemModel::modelReset);
        QVERIFY(!f.source.Modified());
        f.source.SetValue(1, column, value);
        const TAlert& alert = *f.list.Alerts(1);
        QTEST(alert.ID(), "id");
        QTEST(alert.AlarmDateTimie(), "alarm");
        QTEST(alert.Temat(), "subject");
        QVERIFY(f.source.Modified());
        QCOMPARE(resets.count(), 0);
    }

    // An empty message marks rows that must fail with a conversion error instead of a list error.
    // In "row past the end, bad value" the text could not become an ID either, yet the list error
    // is raised, so the row is checked before the value. A null time is refused, although a null
    // ID is taken as 0.
    void setValueRefusesWhatItCannotConvert_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        const QString outOfBounds = QStringLiteral("List index out of bounds (3)");
        QTest::newRow("row past the end") << 3 << 2 << QVariant(QStringLiteral("x")) << outOfBounds;
        QTest::newRow("negative row") << -1 << 2 << QVariant(QStringLiteral("x"))
                                      << QStringLiteral("List index out of bounds (-1)");
        QTest::newRow("row past the end, bad value")
            << 3 << 0 << QVariant(QStringLiteral("x")) << outOfBounds;
        QTest::newRow("text as ID") << 1 << 0 << QVariant(QStringLiteral("abc")) << QString();
        QTest::newRow("ID beyond 32 bits")
            << 1 << 0 << QVariant(qlonglong(std::numeric_limits<qint32>::max()) + 1) << QString();
        QTest::newRow("text as time") << 1 << 1 << QVariant(QStringLiteral("noon")) << QString();
        QTest::newRow("null time") << 1 << 1 << QVariant() << QString();
        QTest::newRow("invalid date-time") << 1 << 1 << QVariant(QDateTime()) << QString();
        QTest::newRow("NaN as time")
            << 1 << 1 << QVariant(std::numeric_limits<double>::quiet_NaN()) << QString();
        QTest::newRow("infinity as time")
            << 1 << 1 << QVariant(std::numeric_limits<double>::infinity()) << QString();
    }
    void setValueRefusesWhatItCannotConvert() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        ListFixture f;
        // QFAIL is reached only if SetValue returned without throwing.
        try {
            f.source.SetValue(row, column, value);
            QFAIL("no error");
        } catch (const EListError& error) {
            QCOMPARE(error.Message(), message);
        } catch (const EConvertError& error) {
            // If an out-of-range row instead raised a conversion error, this fails and prints the
            // message.
            QVERIFY2(message.isEmpty(), qPrintable(error.Message()));
            QVERIFY(error.Message().startsWith(QStringLiteral("Could not convert variant")));
        }
        // A refused write leaves row 1 exactly as the fixture made it and the source unmodified,
        // so nothing is half-written.
        const TAlert& alert = *f.list.Alerts(1);
        QCOMPARE(alert.ID(), 2);
        QCOMPARE(alert.AlarmDateTimie(), 45357.5);
        QCOMPARE(alert.Temat(), QStringLiteral("bravo"));
        QVERIFY(!f.source.Modified());
    }

    void getValueOutsideTheListRaises() {
        ListFixture f;
        QVERIFY_THROWS_EXCEPTION(EListError, f.source.GetValue(3, 0));
        QVERIFY_THROWS_EXCEPTION(EListError, f.source.GetValue(-1, 2));
        // The view may paint a row that has gone before the refresh: it sees the row as it was
        // told of it until the refresh removes it.
        TGridSorting sorting;
        sorting.setSourceModel(&f.source);
        const QModelIndex last = sorting.index(2, TAlertDataSource::ColumnSubject);
        // The list loses its last alert directly, so the model has not been told yet and the index
        // still reads the old row.
        f.list.Delete(2);
        QCOMPARE(last.data().toString(), u"charlie"_s);
        f.source.DataChanged();
        QCOMPARE(sorting.rowCount(), 2);
    }

    // IDs keep rising across deletions: the fixture leaves NextID at 3, and each Add moved it on
    // by one (to 4, then 5) even though the alerts were made with ID 0 and then deleted.
    void appendAndInsertTakeNextID() {
        ListFixture f({QStringLiteral("one"), QStringLiteral("two")});
        f.list.Add(std::make_unique<TAlert>(0));
        f.list.Delete(2); // NextID is now 4 with two alerts
        f.list.Add(std::make_unique<TAlert>(0));
        f.list.Delete(2);
        QCOMPARE(f.list.NextID(), 5);
        // This refresh brings the source in step with the list, which is back to two alerts,
        // before the log starts.
        f.source.DataChanged();
        ChangeLog log(f.source);

        // AppendRecord returns the new row, gives the alert the next ID with empty subject and
        // zero time, and announces the insert itself without DataChanged.
        QCOMPARE(f.source.AppendRecord(), 2);
        QCOMPARE(f.list.Alerts(2)->ID(), 5);
        QCOMPARE(f.list.Alerts(2)->Temat(), QString());
        QCOMPARE(f.list.Alerts(2)->AlarmDateTimie(), 0.0);
        QCOMPARE(f.list.NextID(), 6);
        QVERIFY(f.source.Modified());

        // Inserting at row 0 shifts "one" down to row 1.
        QCOMPARE(f.source.InsertRecord(0), 0);
        QCOMPARE(f.list.Alerts(0)->ID(), 6);
        QCOMPARE(f.list.Alerts(1)->Temat(), QStringLiteral("one"));
        QCOMPARE(f.list.NextID(), 7);
        QCOMPARE(log.entries, (QStringList{u"insert 2-2"_s, u"insert 0-0"_s}));
    }

    // Insert accepts 0 up to Count (Count appends), so 4 is past the end for three alerts; delete
    // accepts only up to Count - 1, so 3 already fails.
    void failedInsertAndDeleteChangeNothing_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("handle");
        QTest::newRow("insert past the end") << true << 4;
        QTest::newRow("insert before the start") << true << -1;
        QTest::newRow("delete past the end") << false << 3;
        QTest::newRow("delete before the start") << false << -1;
    }
    void failedInsertAndDeleteChangeNothing() {
        QFETCH(bool, insert);
        QFETCH(int, handle);
        ListFixture f;
        ChangeLog log(f.source);
        if (insert)
            QVERIFY_THROWS_EXCEPTION(EListError, f.source.InsertRecord(handle));
        else
            QVERIFY_THROWS_EXCEPTION(EListError, f.source.DeleteRecord(handle));
        // A refused call consumes no ID, announces nothing and does not mark the source modified.
        QCOMPARE(f.list.Count(), 3);
        QCOMPARE(f.list.NextID(), 4);
        QCOMPARE(log.entries, QStringList{});
        QVERIFY(!f.source.Modified());
    }

    // Deleting row 0 moves "bravo" up into it. Saving through the list does not clear the source's
    // Modified flag.
    void modifiedStaysAfterSaving() {
        ListFixture f;
        f.source.DeleteRecord(0);
        QCOMPARE(f.list.Alerts(0)->Temat(), QStringLiteral("bravo"));
        QVERIFY(f.source.Modified());
        QTemporaryDir dir;
        f.list.SaveToFile(dir.filePath(QStringLiteral("alert.data")));
        QVERIFY(f.source.Modified());
    }

    // No column, the ID column included, reports itself editable in place.
    void theGridCannotEditThroughTheModel() {
        ListFixture f;
        for (int column = 0; column < TAlertDataSource::ColumnCount; ++column)
            QVERIFY(!f.source.flags(f.source.index(0, column)).testFlag(Qt::ItemIsEditable));
    }

    // Sorting moves rows in the view only: each view row still names its own alert by ID, and
    // the content style is asked for with the alert's row in the list.
    void sortingKeepsEachRowsAlert_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("ids");
        // Column -1 leaves the list's own order. "subject up" gives bank, Dentist, Post office,
        // zoo (IDs 3, 1, 4, 2), so case is ignored; by code points the capitals would come first,
        // giving 1, 4, 3, 2.
        QTest::newRow("unsorted") << -1 << int(Qt::AscendingOrder) << QList<int>{1, 2, 3, 4};
        QTest::newRow("subject up") << 2 << int(Qt::AscendingOrder) << QList<int>{3, 1, 4, 2};
        QTest::newRow("subject down") << 2 << int(Qt::DescendingOrder) << QList<int>{2, 4, 1, 3};
        QTest::newRow("time down") << 1 << int(Qt::DescendingOrder) << QList<int>{4, 3, 2, 1};
    }
    void sortingKeepsEachRowsAlert() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<int>, ids);
        ListFixture f({QStringLiteral("Dentist"), QStringLiteral("zoo"), QStringLiteral("bank"),
                       QStringLiteral("Post office")});
        TGridSorting sorting;
        QList<int> asked;
        // The style callback receives the list row, not the view row. It returns a colour for even
        // IDs, which the proxy serves as BackgroundRole; asked records each call so the test can
        // check which row was passed.
        sorting.SetContentStyle([&](int sourceRow) -> std::optional<QColor> {
            asked.append(sourceRow);
            if (f.list.Alerts(sourceRow)->ID() % 2 == 0)
                return QColor(255, 179, 179);
            return std::nullopt;
        });
        sorting.setSourceModel(&f.source);
        sorting.sort(column, Qt::SortOrder(order));
        for (int row = 0; row < sorting.rowCount(); ++row) {
            const int id = sorting.index(row, TAlertDataSource::ColumnID).data().toInt();
            QCOMPARE(id, ids[row]);
            // IndexOfAlertID maps the ID read from the view back to the alert's row in the list.
            const TAlert& alert = *f.list.Alerts(IndexOfAlertID(f.list, id));
            QCOMPARE(sorting.index(row, TAlertDataSource::ColumnSubject).data().toString(),
                     alert.Temat());
            const QVariant background =
                sorting.index(row, TAlertDataSource::ColumnButtons).data(Qt::BackgroundRole);
            // Only IDs 2 and 4 get a background, and the style is asked even for the button
            // column.
            QCOMPARE(background.isValid(), id % 2 == 0);
            QCOMPARE(asked.last(), IndexOfAlertID(f.list, id));
        }
    }

    // The sorting layer keeps its rows in order through every kind of change, each row moved,
    // put or taken where it belongs; rows of equal time keep the order they had, also when the
    // order is turned round; the focused row (a persistent index) stays on its alert; and while
    // the order is held, changed rows keep their places until it is let go. Qt's model checks
    // watch every step, and after each the order is the one a plain stable sort of the
    // previous order gives.
    void sortingFollowsEveryChange() {
        // Six alerts a-f at noon of successive days. d and e are then moved onto a's and b's
        // times, so ascending gives "adbecf", with each tie kept in list order.
        ListFixture f({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s});
        // Two pairs of equal times.
        f.list.Alerts(3)->SetAlarmDateTimie(45356.5);
        f.list.Alerts(4)->SetAlarmDateTimie(45357.5);
        f.source.DataChanged();
        TGridSorting sorting;
        sorting.setSourceModel(&f.source);
        QAbstractItemModelTester tester(&sorting,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each subject is one letter, so the whole view order reads as one short string.
        const auto subjects = [&] {
            QString order;
            for (int row = 0; row < sorting.rowCount(); ++row)
                order += sorting.index(row, TAlertDataSource::ColumnSubject).data().toString();
            return order;
        };
        // The view's order after a stable sort of the order it had, by time.
        const auto sorted = [&](Qt::SortOrder order) {
            QList<int> rows;
            for (int row = 0; row < sorting.rowCount(); ++row)
                rows << sorting.mapToSource(sorting.index(row, 0)).row();
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                const double x = f.list.Alerts(a)->AlarmDateTimie();
                const double y = f.list.Alerts(b)->AlarmDateTimie();
                return order == Qt::AscendingOrder ? x < y : y < x;
            });
            QString text;
            for (const int row : rows)
                text += f.list.Alerts(row)->Temat();
            return text;
        };
        const auto sortBy = [&](Qt::SortOrder order) {
            // The expectation must be taken before sorting, because it starts from the order the
            // view has now.
            const QString expected = sorted(order);
            sorting.sort(TAlertDataSource::ColumnAlarmTime, order);
            QCOMPARE(subjects(), expected);
        };
        // shift moves every alert with that subject by the given number of days and then
        // refreshes, so the proxy re-sorts on its own.
        const auto shift = [&](const QString& subject, double days) {
            for (int i = 0; i < f.list.Count(); ++i)
                if (f.list.Alerts(i)->Temat() == subject)
                    f.list.Alerts(i)->SetAlarmDateTimie(f.list.Alerts(i)->AlarmDateTimie() + days);
            f.source.DataChanged();
        };
        sortBy(Qt::AscendingOrder);
        QCOMPARE(subjects(), u"adbecf"_s);
        // Sorting "adbecf" descending keeps each tie's earlier order: f, c, then b before e, then
        // a before d, giving "fcbead".
        sortBy(Qt::DescendingOrder);
        QCOMPARE(subjects(), u"fcbead"_s);
        sortBy(Qt::AscendingOrder);
        QCOMPARE(subjects(), u"adbecf"_s);

        // View row 3 of "adbecf" is e. The persistent index must follow e through every later
        // move.
        const QPersistentModelIndex focused = sorting.index(3, TAlertDataSource::ColumnSubject);
        QCOMPARE(focused.data().toString(), u"e"_s);
        shift(u"e"_s, -2); // before a and d
        QCOMPARE(subjects(), u"eadbcf"_s);
        shift(u"a"_s, 10); // last
        QCOMPARE(subjects(), u"edbcfa"_s);
        QCOMPARE(focused.data().toString(), u"e"_s);

        auto alert = std::make_unique<TAlert>(f.list.NextID());
        alert->SetTemat(u"g"_s);
        alert->SetAlarmDateTimie(45357.5); // equal to b: after it
        f.list.Insert(1, std::move(alert));
        f.source.DataChanged();
        // g was put at list row 1, ahead of b in the list, yet in the view it comes after b, the
        // row of equal time already there.
        QCOMPARE(subjects(), u"edbgcfa"_s);
        f.list.Delete(f.list.Count() - 1); // f
        f.source.DataChanged();
        QCOMPARE(subjects(), u"edbgca"_s);
        QCOMPARE(focused.data().toString(), u"e"_s);

        // Held: a change leaves the rows where they are; let go, they take their places.
        sorting.setDynamicSortFilter(false);
        shift(u"d"_s, 20);
        QCOMPARE(subjects(), u"edbgca"_s);
        sorting.setDynamicSortFilter(true);
        QCOMPARE(subjects(), u"ebgcad"_s);
        // Descending from "ebgcad": d, a, c, then b before g (tied, in their previous order), then
        // e, giving "dacbge".
        sortBy(Qt::DescendingOrder);
        QCOMPARE(subjects(), u"dacbge"_s);

        // Many rows at once are put in order too; no column puts back the list's own order.
        for (int i = 0; i < 20; ++i) {
            auto many = std::make_unique<TAlert>(f.list.NextID());
            many->SetTemat(u"m"_s);
            // The twenty new alerts (45000.0 onwards) fall before every other alert, so the
            // descending order puts them all last.
            many->SetAlarmDateTimie(45000.0 + i);
            f.list.Add(std::move(many));
        }
        f.source.DataChanged();
        QCOMPARE(subjects(), u"dacbge"_s + QString(20, u'm'));
        sorting.sort(-1);
        // The list now runs a, g, b, c, d, e followed by the twenty, with f deleted, so sorting by
        // column -1 restores exactly that order.
        QCOMPARE(subjects(), u"agbcde"_s + QString(20, u'm'));
        QCOMPARE(focused.data().toString(), u"e"_s);
    }

    // The alarm time shows hours and minutes in the user's own format, never the date or seconds.
    void alarmTimeShowsHoursAndMinutes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("hour");
        for (const char* name : {"en_GB", "de_DE", "pl_PL", "fi_FI"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("17");
        // en_US shows a 12-hour clock, so 17:38 starts with "5"; the other locales use 24 hours.
        QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("5");
    }
    void alarmTimeShowsHoursAndMinutes() {
        QFETCH(QString, locale);
        QFETCH(QString, hour);
        const TGridDelegate delegate;
        // Seconds, day and year are numbers that cannot be mistaken for the hour or minute, so any
        // of them showing up is caught by a plain contains check.
        const QString text = delegate.displayText(QDateTime(QDate(2031, 12, 24), QTime(17, 38, 45)),
                                                  QLocale(locale));
        QVERIFY2(text.startsWith(hour) && text.contains(QStringLiteral("38")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("45")) && !text.contains(QStringLiteral("24")) &&
                     !text.contains(QStringLiteral("2031")),
                 qPrintable(text));
        // A value that is not a date-time is shown as its own text, unchanged.
        QCOMPARE(delegate.displayText(QStringLiteral("plain"), QLocale(locale)),
                 QStringLiteral("plain"));
    }

    void centredColumnsAreCentred() {
        ListFixture f;
        TGridSorting sorting;
        // The centred columns are set before the source model, and they apply to both the cells
        // and the header section.
        sorting.SetCentredColumns({TAlertDataSource::ColumnAlarmTime});
        sorting.setSourceModel(&f.source);
        const auto alignment = [&](int column) {
            // Masking with AlignHorizontal_Mask drops any vertical flags, so only the horizontal
            // part is compared.
            return sorting.index(0, column).data(Qt::TextAlignmentRole).toInt() &
                   int(Qt::AlignHorizontal_Mask);
        };
        QCOMPARE(alignment(TAlertDataSource::ColumnAlarmTime), int(Qt::AlignHCenter));
        QCOMPARE(alignment(TAlertDataSource::ColumnSubject), int(Qt::AlignLeft));
        QCOMPARE(sorting.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() &
                     int(Qt::AlignHorizontal_Mask),
                 int(Qt::AlignHCenter));
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs every test slot of
// TestGrid.
QTEST_MAIN(TestGrid)
#include "test_grid.moc"
