// The alert list: ownership, positions, the ID counter and the lookup by ID.

#include "core/Errors.h"
#include "core/uDAT.h"

#include <QTest>

namespace {
// A list of alerts with the given IDs, added in order.
std::unique_ptr<TAlertList> ListWithIDs(std::initializer_list<int> ids) {
    // Each alert is added in the order given, so its position in the list matches its place in
    // ids.
    auto list = std::make_unique<TAlertList>();
    for (int id : ids)
        list->Add(std::make_unique<TAlert>(id));
    return list;
}

QList<int> IDsOf(const TAlertList& list) {
    QList<int> ids;
    // Reads positions 0 to Count() - 1 through Alerts(i), so the IDs come back in list order.
    for (int i = 0; i < list.Count(); ++i)
        ids.append(list.Alerts(i)->ID());
    return ids;
}
} // namespace

class TestAlertList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newAlertAndListStartEmpty() {
        const TAlert alert(7);
        QCOMPARE(alert.ID(), 7);
        QVERIFY(alert.Temat().isEmpty());
        // A new alert has the ID it was built with, an empty subject and an alarm time of 0.0.
        QCOMPARE(alert.AlarmDateTimie(), 0.0);

        TAlertList list;
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.NextID(), 1);
        // Add returns the position it used (0 in an empty list) and moves the counter on from 1 to
        // 2.
        QCOMPARE(list.Add(std::make_unique<TAlert>(list.NextID())), 0);
        QCOMPARE(list.NextID(), 2);
    }

    void insertDeleteClearKeepIDsAndCounter() {
        auto list = ListWithIDs({10, 11, 12});
        list->Insert(0, std::make_unique<TAlert>(99));
        QCOMPARE(IDsOf(*list), (QList<int>{99, 10, 11, 12}));
        // Four alerts added gives NextID 5, whatever IDs they carry (10, 11, 12, 99), so Insert
        // moves the counter as Add does.
        QCOMPARE(list->NextID(), 5);
        // Inserting at Count() is allowed and puts the alert at the end.
        list->Insert(list->Count(), std::make_unique<TAlert>(98));
        QCOMPARE(IDsOf(*list), (QList<int>{99, 10, 11, 12, 98}));

        list->Delete(2);
        QCOMPARE(IDsOf(*list), (QList<int>{99, 10, 12, 98}));
        // Five alerts were added, so NextID is 6; Delete does not lower it.
        QCOMPARE(list->NextID(), 6);

        list->Clear();
        QCOMPARE(list->Count(), 0);
        // Clear keeps the counter at 6 as well.
        QCOMPARE(list->NextID(), 6);
    }

    // With three alerts, get and delete accept 0 to 2 and insert accepts 0 to 3, so each row is
    // one step outside its range.
    void badPositionsRaiseAndChangeNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("position");
        QTest::newRow("get past the end") << "get" << 3;
        QTest::newRow("get negative") << "get" << -1;
        QTest::newRow("delete past the end") << "delete" << 3;
        QTest::newRow("insert past count") << "insert" << 4;
        QTest::newRow("insert negative") << "insert" << -1;
    }
    void badPositionsRaiseAndChangeNothing() {
        QFETCH(QString, operation);
        QFETCH(int, position);
        auto list = ListWithIDs({1, 2, 3});
        auto alert = std::make_unique<TAlert>(42);
        try {
            if (operation == u"get")
                list->GetAlert(position);
            else if (operation == u"delete")
                list->Delete(position);
            else
                list->Insert(position, std::move(alert));
            QFAIL("no error raised");
        } catch (const EListError& error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("List index out of bounds (%1)").arg(position));
        }
        // A failed call leaves the alerts and the counter (4 after three adds) as they were.
        QCOMPARE(IDsOf(*list), (QList<int>{1, 2, 3}));
        QCOMPARE(list->NextID(), 4);
        // std::move only casts, so a rejected Insert must leave the alert with the caller; the get
        // and delete rows never hand it over.
        QVERIFY(alert); // a failed insert takes nothing
    }

    void indexOfAlertID_data() {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("position");
        // A missing ID gives 0, the same as a match at the first position.
        QTest::newRow("empty list") << QList<int>{} << 1 << 0;
        QTest::newRow("no such ID") << QList<int>{4, 5, 6} << 9 << 0;
        QTest::newRow("middle") << QList<int>{4, 5, 6} << 5 << 1;
        // With IDs {0, 1, 0, 2}, looking up 0 gives 2, the later of the two matches.
        QTest::newRow("shared ID gives the last") << QList<int>{0, 1, 0, 2} << 0 << 2;
    }
    void indexOfAlertID() {
        QFETCH(QList<int>, ids);
        QFETCH(int, wanted);
        QFETCH(int, position);
        TAlertList list;
        for (int id : ids)
            list.Add(std::make_unique<TAlert>(id));
        QCOMPARE(IndexOfAlertID(list, wanted), position);
    }

    void settersStoreWhatTheyAreGiven() {
        TAlert alert(1);
        alert.SetTemat(QStringLiteral("Call"));
        // The same subject is set twice, then one differing only in case; the last one is kept.
        alert.SetTemat(QStringLiteral("Call"));
        alert.SetTemat(QStringLiteral("call"));
        QCOMPARE(alert.Temat(), QStringLiteral("call"));
        alert.SetID(1);
        // A negative ID is stored as given.
        alert.SetID(-5);
        QCOMPARE(alert.ID(), -5);
        alert.SetAlarmDateTimie(45356.5);
        QCOMPARE(alert.AlarmDateTimie(), 45356.5);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestAlertList)
#include "test_alertlist.moc"
