// The working state's rules without a window: the due check and which due alerts need a window,
// time shift and postpone, delete by the shown alert, fresh IDs after a load, and exactly when
// the book tells its listeners that the list changed.

#include "TestConstants.h"
#include "core/AlertBook.h"
#include "core/Errors.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
using fixture::Now;
using BookChange = std::function<void(TAlertBook&)>;

const TAlert& AddTo(TAlertBook& book, int id, TDateTime when, const QString& subject = {}) {
    auto alert = std::make_unique<TAlert>(id);
    alert->SetAlarmDateTimie(when);
    alert->SetTemat(subject);
    return book.Alert(book.Add(std::move(alert)));
}

// The due alerts that need a window, as "subject@position of the alert the tag names".
QStringList NeedingWindows(
    const TAlertBook& book, TDateTime now,
    const std::function<bool(qint64)>& notShown = [](qint64) { return true; }) {
    QStringList result;
    for (const TAlertBook::TDueAlert& due : book.CheckAlerts(now, notShown))
        result << QStringLiteral("%1@%2").arg(due.subject).arg(*book.PositionOfSerial(due.tag));
    return result;
}

QList<int> IDs(const TAlertBook& book) {
    QList<int> ids;
    for (int i = 0; i < book.Count(); ++i)
        ids << book.Alert(i).ID();
    return ids;
}

// A data file holding alerts with these subjects, written by the list itself.
void WriteDataFile(const QString& path, const QStringList& subjects) {
    TAlertList list;
    for (const QString& subject : subjects) {
        auto alert = std::make_unique<TAlert>(list.NextID());
        alert->SetTemat(subject);
        alert->SetAlarmDateTimie(Now);
        list.Add(std::move(alert));
    }
    list.SaveToFile(path);
}

// What the lookups and the due check must answer, found by walking the list as it is now.
QStringList Disagreements(const TAlertBook& book, TDateTime now) {
    QStringList wrong;
    const TAlertDataSource& grid = book.DataSource();
    if (grid.rowCount() != book.Count())
        wrong << QStringLiteral("the grid has %1 rows for %2 alerts")
                     .arg(grid.rowCount())
                     .arg(book.Count());
    QStringList due;
    QList<qint64> tags;
    for (int i = 0; i < book.Count(); ++i) {
        const TAlert& alert = book.Alert(i);
        int last = i;
        for (int j = i + 1; j < book.Count(); ++j)
            if (book.Alert(j).ID() == alert.ID())
                last = j;
        if (book.PositionOfID(alert.ID()) != std::optional<int>(last))
            wrong << QStringLiteral("ID %1 not found at %2").arg(alert.ID()).arg(last);
        if (book.PositionOfSerial(alert.Serial()) != std::optional<int>(i))
            wrong << QStringLiteral("serial of %1 not found at %2").arg(alert.Temat()).arg(i);
        const qint64 tag = book.Alert(last).Serial();
        if (now > alert.AlarmDateTimie() && !tags.contains(tag)) {
            tags << tag;
            due << QStringLiteral("%1@%2").arg(alert.Temat()).arg(last);
        }
        if (i < grid.rowCount() &&
            (grid.index(i, TAlertDataSource::ColumnID).data().toInt() != alert.ID() ||
             grid.index(i, TAlertDataSource::ColumnAlarmTime)
                     .data(TAlertDataSource::SortRole)
                     .toDouble() != alert.AlarmDateTimie() ||
             grid.index(i, TAlertDataSource::ColumnSubject).data().toString() != alert.Temat()))
            wrong << QStringLiteral("the grid's row %1 is not %2").arg(i).arg(alert.Temat());
    }
    if (NeedingWindows(book, now) != due)
        wrong << QStringLiteral("due %1, expected %2")
                     .arg(NeedingWindows(book, now).join(u','), due.join(u','));
    return wrong;
}

// Counts what the book announces, and checks that the grid already sees the change then.
struct Listener {
    explicit Listener(TAlertBook& book) : FBook(book) {
        QObject::connect(&book, &TAlertBook::Changed, [this] {
            ++changed;
            gridUpToDate = gridUpToDate && FBook.DataSource().rowCount() == FBook.Count();
        });
        QObject::connect(&book, &TAlertBook::AlertEdited,
                         [this](int position) { edited << position; });
    }
    int changed = 0;
    QList<int> edited;
    bool gridUpToDate = true;

private:
    TAlertBook& FBook;
};
} // namespace

Q_DECLARE_METATYPE(BookChange)

class TestAlertBook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An alert is due once "now" is strictly after its time, to the millisecond.
    void dueStrictlyAfterItsTime_data() {
        QTest::addColumn<TDateTime>("when");
        QTest::addColumn<bool>("due");
        const TDateTime ms = 1.0 / MSecsPerDay;
        QTest::newRow("a millisecond ago") << Now - ms << true;
        QTest::newRow("exactly now") << Now << false;
        QTest::newRow("a millisecond ahead") << Now + ms << false;
        QTest::newRow("yesterday") << Now - 1.0 << true;
    }
    void dueStrictlyAfterItsTime() {
        QFETCH(TDateTime, when);
        QFETCH(bool, due);
        TAlertBook book;
        AddTo(book, 1, Now + 1.0, QStringLiteral("later"));
        AddTo(book, 2, when, QStringLiteral("tested"));
        QCOMPARE(NeedingWindows(book, Now),
                 due ? QStringList{QStringLiteral("tested@1")} : QStringList());
        QCOMPARE(book.IsOverdue(1, Now), due);
        QVERIFY(!book.IsOverdue(0, Now));
        QVERIFY(!book.IsOverdue(2, Now));
        QVERIFY(!book.IsOverdue(-1, Now));
    }

    // Alerts that share an ID share one window, whose tag names the last alert with the ID,
    // whether or not that one is due; whatever the IDs are, small, far above the list's size or
    // below zero.
    void oneWindowPerIDForTheLastAlertOfIt_data() {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<bool>>("due");
        QTest::addColumn<QStringList>("windows");
        const QList<int> far{2000000000, 5, 2000000000, 5};
        QTest::newRow("small IDs") << QList<int>{3, 4, 3, 4} << QList<bool>{true, true, true, false}
                                   << QStringList{QStringLiteral("0@2"), QStringLiteral("1@3")};
        QTest::newRow("IDs far above the list's size")
            << far << QList<bool>{true, true, false, true}
            << QStringList{QStringLiteral("0@2"), QStringLiteral("1@3")};
        QTest::newRow("far IDs, the last due")
            << far << QList<bool>{false, false, true, false} << QStringList{QStringLiteral("2@2")};
        QTest::newRow("negative and far IDs")
            << QList<int>{-7, 1500000000, -7, 1500000001} << QList<bool>{true, true, true, true}
            << QStringList{QStringLiteral("0@2"), QStringLiteral("1@1"), QStringLiteral("3@3")};
        QTest::newRow("IDs above NextID")
            << QList<int>{900, 901, 900} << QList<bool>{true, true, false}
            << QStringList{QStringLiteral("0@2"), QStringLiteral("1@1")};
    }
    void oneWindowPerIDForTheLastAlertOfIt() {
        QFETCH(QList<int>, ids);
        QFETCH(QList<bool>, due);
        QFETCH(QStringList, windows);
        TAlertBook book;
        for (int i = 0; i < ids.size(); ++i)
            AddTo(book, ids[i], due[i] ? Now - 1.0 : Now + 1.0, QString::number(i));
        QCOMPARE(NeedingWindows(book, Now), windows);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(book.PositionOfID(ids[i]), std::optional<int>(int(ids.lastIndexOf(ids[i]))));
    }

    // A tag that already has a window gets none; the others still do.
    void aShownAlertGetsNoSecondWindow() {
        TAlertBook book;
        const TAlert& shown = AddTo(book, 1, Now - 1.0, QStringLiteral("shown"));
        AddTo(book, 2, Now - 1.0, QStringLiteral("new"));
        const qint64 shownTag = shown.Serial();
        QCOMPARE(NeedingWindows(book, Now, [shownTag](qint64 tag) { return tag != shownTag; }),
                 QStringList{QStringLiteral("new@1")});
    }

    // The time-shift buttons move the last alert with the focused row's ID by exact minutes; an
    // ID that no alert carries moves nothing, also where the lookup answers 0 for "none".
    void timeShiftMovesTheLastAlertOfTheID_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("minutes");
        QTest::newRow("-5") << 0 << -5;
        QTest::newRow("-10") << 1 << -10;
        QTest::newRow("+5") << 2 << 5;
        QTest::newRow("+10") << 3 << 10;
    }
    void timeShiftMovesTheLastAlertOfTheID() {
        QFETCH(int, button);
        QFETCH(int, minutes);
        QCOMPARE(TAlertBook::TimeShiftMinutes(button), std::optional<int>(minutes));
        TAlertBook book;
        AddTo(book, 4, Now);
        AddTo(book, 4, Now + 1.0);
        QVERIFY(book.TimeShift(4, minutes));
        QCOMPARE(book.Alert(0).AlarmDateTimie(), Now);
        QCOMPARE(ToQDateTime(book.Alert(1).AlarmDateTimie()),
                 ToQDateTime(Now + 1.0).addSecs(60 * minutes));
    }
    void timeShiftOfNoAlertChangesNothing() {
        QCOMPARE(TAlertBook::TimeShiftMinutes(-1), std::nullopt);
        QCOMPARE(TAlertBook::TimeShiftMinutes(4), std::nullopt);
        TAlertBook book;
        AddTo(book, 4, Now);
        Listener listener(book);
        QVERIFY(!book.TimeShift(0, 5)); // IndexOfAlertID(0) answers 0, a real position
        QVERIFY(!book.TimeShift(5, 5));
        QCOMPARE(book.Alert(0).AlarmDateTimie(), Now);
        QCOMPARE(listener.changed, 0);
    }

    // Time shift and postpone move the time along the calendar before 30 December 1899 too; a
    // time past the years the data file holds raises the reader's error and changes nothing.
    void shiftsAtTheCalendarsEdges_data() {
        QTest::addColumn<bool>("postpone");
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<int>("minutes"); // of the time shift
        QTest::addColumn<QString>("expected");
        auto at = [](int y, int mo, int d, int h, int mi) {
            return FromDateAndTime(QDate(y, mo, d), QTime(h, mi));
        };
        QTest::newRow("-5 before the epoch")
            << false << at(1800, 1, 1, 0, 4) << -5 << QStringLiteral("1799-12-31 23:59");
        QTest::newRow("+10 before the epoch")
            << false << at(1800, 1, 1, 23, 55) << 10 << QStringLiteral("1800-01-02 00:05");
        QTest::newRow("+10 past the year 9999")
            << false << at(9999, 12, 31, 23, 55) << 10
            << QStringLiteral("'01/01/10000 00:05:00' is not a valid date and time");
        QTest::newRow("postpone before the epoch")
            << true << at(1800, 1, 1, 23, 57) << 0 << QStringLiteral("1800-01-02 00:02");
        QTest::newRow("postpone past the year 9999")
            << true << at(9999, 12, 31, 23, 57) << 0
            << QStringLiteral("'01/01/10000 00:02:00' is not a valid date and time");
    }
    void shiftsAtTheCalendarsEdges() {
        QFETCH(bool, postpone);
        QFETCH(TDateTime, from);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        TAlertBook book;
        const TAlert& alert = AddTo(book, 4, from);
        Listener listener(book);
        QString result;
        try {
            QVERIFY(postpone ? book.Postpone(alert.Serial()) : book.TimeShift(4, minutes));
            result =
                ToQDateTime(alert.AlarmDateTimie()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        } catch (const EConvertError& error) {
            result = error.Message();
            QCOMPARE(alert.AlarmDateTimie(), from);
            QCOMPARE(listener.changed, 0);
        }
        QCOMPARE(result, expected);
    }

    // An alert window's buttons act on the alert it shows, wherever it has moved; once that
    // alert has gone they do nothing.
    void windowButtonsFollowTheShownAlert() {
        TAlertBook book;
        AddTo(book, 1, Now, QStringLiteral("a"));
        const qint64 b = AddTo(book, 1, Now, QStringLiteral("b")).Serial();
        const qint64 c = AddTo(book, 2, Now, QStringLiteral("c")).Serial();
        book.Delete(0);
        QVERIFY(book.Postpone(c));
        QCOMPARE(ToQDateTime(book.Alert(1).AlarmDateTimie()), ToQDateTime(Now).addSecs(5 * 60));
        QVERIFY(book.DeleteShown(b));
        QCOMPARE(book.Count(), 1);
        QCOMPARE(book.Alert(0).Temat(), QStringLiteral("c"));
        Listener listener(book);
        QVERIFY(!book.Postpone(b));
        QVERIFY(!book.DeleteShown(b));
        QVERIFY(!book.Edit(b, Now, QStringLiteral("x")));
        QCOMPARE(book.Count(), 1);
        QCOMPARE(listener.changed, 0);
    }

    // A load appends the file's alerts; when alerts were held, the appended ones get fresh IDs
    // above every ID in use, also when the load stops at a bad line.
    void loadGivesAppendedAlertsFreshIDs_data() {
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<bool>("badLine");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("nextID");
        QTest::newRow("nothing held") << QList<int>{} << false << QList<int>{0, 1} << 2;
        QTest::newRow("IDs held") << QList<int>{9, 1} << false << QList<int>{9, 1, 10, 11} << 12;
        QTest::newRow("stopped at a bad line")
            << QList<int>{9, 1} << true << QList<int>{9, 1, 10, 11} << 12;
    }
    void loadGivesAppendedAlertsFreshIDs() {
        QFETCH(QList<int>, held);
        QFETCH(bool, badLine);
        QFETCH(QList<int>, ids);
        QFETCH(int, nextID);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alert.data"));
        WriteDataFile(path, {QStringLiteral("x"), QStringLiteral("y")});
        if (badLine) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("3;no date;z\r\n");
        }
        TAlertBook book;
        for (const int id : held)
            AddTo(book, id, Now);
        Listener listener(book);
        if (badLine)
            QVERIFY_THROWS_EXCEPTION(EConvertError, book.LoadFromFile(path));
        else
            book.LoadFromFile(path);
        QCOMPARE(IDs(book), ids);
        QCOMPARE(book.NextID(), nextID);
        QCOMPARE(book.DataSource().rowCount(), ids.size());
        QCOMPARE(listener.changed, 1);
    }

    // An installed copy's data folder is there only from its first save on: the save makes it,
    // nested folders included. A folder that cannot be made is reported as the file it blocks.
    void saveMakesTheDataFolder() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("share/corvane/alert.data"));
        TAlertBook book;
        AddTo(book, 0, Now, QStringLiteral("kept"));
        book.SaveToFile(path);
        TAlertBook loaded;
        loaded.LoadFromFile(path);
        QCOMPARE(loaded.Count(), 1);
        QCOMPARE(loaded.Alert(0).Temat(), QStringLiteral("kept"));

        WriteDataFile(dir.filePath(QStringLiteral("file")), {});
        QVERIFY_THROWS_EXCEPTION(EFCreateError,
                                 book.SaveToFile(dir.filePath(QStringLiteral("file/alert.data"))));
    }

    // The lookups by ID and serial, the due check and the grid's rows are kept beside the list
    // and answer without walking it; after every kind of change, each asked in between so that
    // nothing is made afresh by chance, they answer what a walk over the list answers.
    void lookupsAndTheDueCheckFollowEveryChange() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alert.data"));
        WriteDataFile(path, {QStringLiteral("loaded")});
        TAlertBook book;
        for (int id = 1; id <= 5; ++id)
            AddTo(book, id, Now + id, QStringLiteral("a%1").arg(id));
        const std::vector<std::pair<const char*, BookChange>> steps{
            {"nothing changed",
             [](TAlertBook&) {
             }},
            {"the earliest shifted into the past",
             [](TAlertBook& b) {
                 QVERIFY(b.TimeShift(1, -2 * 24 * 60));
             }},
            {"and edited back",
             [](TAlertBook& b) {
                 QVERIFY(b.Edit(b.Alert(0).Serial(), Now + 1, QStringLiteral("a1")));
             }},
            {"a time set through the grid's data",
             [](TAlertBook& b) {
                 b.DataSource().SetValue(1, TAlertDataSource::ColumnAlarmTime, Now - 3);
                 b.DataSource().DataChanged();
             }},
            {"a later one shifted into the past",
             [](TAlertBook& b) {
                 QVERIFY(b.TimeShift(4, -5 * 24 * 60));
             }},
            {"postponed",
             [](TAlertBook& b) {
                 QVERIFY(b.Postpone(b.Alert(3).Serial()));
             }},
            {"a due alert inserted first",
             [](TAlertBook& b) {
                 auto alert = std::make_unique<TAlert>(3);
                 alert->SetAlarmDateTimie(Now - 1);
                 alert->SetTemat(QStringLiteral("i3"));
                 b.Insert(0, std::move(alert));
             }},
            {"one deleted in the middle",
             [](TAlertBook& b) {
                 b.Delete(2);
             }},
            {"the due one deleted",
             [](TAlertBook& b) {
                 b.Delete(0);
             }},
            {"a due one added",
             [](TAlertBook& b) {
                 AddTo(b, 4, Now - 2, QStringLiteral("d4"));
             }},
            {"shown alert deleted",
             [](TAlertBook& b) {
                 QVERIFY(b.DeleteShown(b.Alert(1).Serial()));
             }},
            {"an ID changed through the grid's data",
             [](TAlertBook& b) {
                 b.DataSource().SetValue(0, TAlertDataSource::ColumnID, 4);
                 b.DataSource().DataChanged();
             }},
            {"cleared and one added",
             [](TAlertBook& b) {
                 b.Clear();
                 AddTo(b, 7, Now - 1, QStringLiteral("c7"));
             }},
            {"loaded",
             [&path](TAlertBook& b) {
                 b.LoadFromFile(path);
             }},
        };
        for (const auto& [name, change] : steps) {
            change(book);
            if (QTest::currentTestFailed())
                QFAIL(name);
            const QStringList wrong = Disagreements(book, Now);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after \"%1\": %2")
                                                     .arg(QLatin1String(name), wrong.join(u"; "))));
        }
    }

    // Changed() comes once for every change of the list's content, after the grid has been told,
    // and never otherwise; AlertEdited names the alert changed in place.
    void changedFiresOnceForEachChange_data() {
        QTest::addColumn<BookChange>("change");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QList<int>>("edited");
        QTest::addColumn<int>("told"); // whether the grid heard of a change (1) or not (0)
        auto row = [](const char* name, BookChange change, int changed, QList<int> edited,
                      int told) {
            QTest::newRow(name) << change << changed << edited << told;
        };
        row(
            "add", [](TAlertBook& b) { AddTo(b, 9, Now); }, 1, {}, 1);
        row(
            "insert", [](TAlertBook& b) { b.Insert(1, std::make_unique<TAlert>(9)); }, 1, {}, 1);
        row(
            "delete", [](TAlertBook& b) { b.Delete(1); }, 1, {}, 1);
        row(
            "clear", [](TAlertBook& b) { b.Clear(); }, 1, {}, 1);
        row(
            "edit", [](TAlertBook& b) { b.Edit(b.Alert(1).Serial(), Now, QStringLiteral("e")); }, 1,
            {1}, 1);
        row(
            "time shift", [](TAlertBook& b) { b.TimeShift(2, 5); }, 1, {1}, 1);
        row(
            "postpone", [](TAlertBook& b) { b.Postpone(b.Alert(0).Serial()); }, 1, {0}, 1);
        row(
            "delete shown", [](TAlertBook& b) { b.DeleteShown(b.Alert(0).Serial()); }, 1, {}, 1);
        row(
            "refresh", [](const TAlertBook& b) { b.Refresh(); }, 0, {}, 0);
        row(
            "due check", [](const TAlertBook& b) { NeedingWindows(b, Now + 2.0); }, 0, {}, 0);
        row(
            "lookups",
            [](const TAlertBook& b) {
                b.PositionOfID(2);
                b.IndexOfAlertID(1);
                b.PositionOfSerial(0);
            },
            0, {}, 0);
        row(
            "bad delete", [](TAlertBook& b) { QVERIFY_THROWS_EXCEPTION(EListError, b.Delete(2)); },
            0, {}, 0);
        row(
            "save",
            [](TAlertBook& b) {
                QTemporaryDir dir;
                b.SaveToFile(dir.filePath(QStringLiteral("alert.data")));
            },
            0, {}, 0);
        row(
            "load of no file",
            [](TAlertBook& b) {
                QTemporaryDir dir;
                b.LoadFromFile(dir.filePath(QStringLiteral("alert.data")));
            },
            0, {}, 0);
    }
    void changedFiresOnceForEachChange() {
        QFETCH(BookChange, change);
        QFETCH(int, changed);
        QFETCH(QList<int>, edited);
        QFETCH(int, told);
        TAlertBook book;
        AddTo(book, 1, Now);
        AddTo(book, 2, Now);
        Listener listener(book);
        // The grid hears only of what changed: rows inserted, removed or changed.
        int heard = 0;
        QObject context;
        const TAlertDataSource& grid = book.DataSource();
        QObject::connect(&grid, &QAbstractItemModel::modelReset, &context, [&] { ++heard; });
        QObject::connect(&grid, &QAbstractItemModel::rowsInserted, &context, [&] { ++heard; });
        QObject::connect(&grid, &QAbstractItemModel::rowsRemoved, &context, [&] { ++heard; });
        QObject::connect(&grid, &QAbstractItemModel::dataChanged, &context, [&] { ++heard; });
        change(book);
        QCOMPARE(listener.changed, changed);
        QCOMPARE(listener.edited, edited);
        QVERIFY(listener.gridUpToDate);
        QCOMPARE(heard > 0 ? 1 : 0, told);
    }
};

QTEST_GUILESS_MAIN(TestAlertBook)
#include "test_alertbook.moc"
