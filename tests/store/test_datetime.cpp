// Moving an alarm time by whole minutes: along the calendar on both sides of 30 December 1899,
// to the millisecond, and only within the years the data file can hold.

#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/RegionalFormat.h"

#include <QTest>

namespace {
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return FromDateAndTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

QString Written(TDateTime value) {
    return DateOf(value).toString(Qt::ISODate) + u' ' + TimeOf(value).toString(Qt::ISODateWithMs);
}

// What ShiftMinutes gives, as "date time" or as the message of the error it raises.
QString Shifted(TDateTime value, int minutes) {
    try {
        return Written(ShiftMinutes(value, minutes));
    } catch (const EConvertError& error) {
        return error.Message();
    }
}
} // namespace

class TestDateTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shiftMovesTheCalendarTime_data() {
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, TDateTime from, int minutes, const char* expected) {
            QTest::newRow(name) << from << minutes << QString::fromLatin1(expected);
        };
        row("+5 on an afternoon", At(2024, 3, 5, 14, 30), 5, "2024-03-05 14:35:00.000");
        row("-10 across midnight", At(2024, 3, 5, 0, 5), -10, "2024-03-04 23:55:00.000");
        row("+10 into a leap day", At(2024, 2, 28, 23, 55), 10, "2024-02-29 00:05:00.000");
        row("+10 into the new year", At(2024, 12, 31, 23, 55), 10, "2025-01-01 00:05:00.000");
        row("seconds and milliseconds stay", At(2024, 3, 5, 14, 30, 17, 250), 5,
            "2024-03-05 14:35:17.250");
        row("+5 before the epoch", At(1800, 1, 1, 12), 5, "1800-01-01 12:05:00.000");
        row("-5 across midnight before the epoch", At(1800, 1, 1, 0, 4), -5,
            "1799-12-31 23:59:00.000");
        row("+10 onto the epoch's first day", At(1899, 12, 29, 23, 55), 10,
            "1899-12-30 00:05:00.000");
        row("-10 off the epoch's first day", At(1899, 12, 30, 0, 5), -10,
            "1899-12-29 23:55:00.000");
        row("a whole year back", At(2024, 3, 5, 12), -366 * 1440, "2023-03-05 12:00:00.000");
        row("to the last minute the file holds", At(9999, 12, 31, 23, 49), 10,
            "9999-12-31 23:59:00.000");
        row("to the first moment the file holds", At(1, 1, 1, 0, 5), -5, "0001-01-01 00:00:00.000");
        row("+10 past the year 9999", At(9999, 12, 31, 23, 55), 10,
            "'01/01/10000 00:05:00' is not a valid date and time");
        row("-5 before the year 1", At(1, 1, 1, 0, 4), -5,
            "'31/12/-0001 23:59:00' is not a valid date and time");
    }
    void shiftMovesTheCalendarTime() {
        QFETCH(TDateTime, from);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QCOMPARE(Shifted(from, minutes), expected);
    }

    // What a shift gives, the file can hold: written and read back, it is the same to the second.
    void shiftedTimesAtTheEdgesReadBack_data() {
        QTest::addColumn<TDateTime>("value");
        QTest::newRow("last") << ShiftMinutes(At(9999, 12, 31, 23, 49, 59), 10);
        QTest::newRow("first") << ShiftMinutes(At(1, 1, 1, 0, 5), -5);
        QTest::newRow("before the epoch") << ShiftMinutes(At(1800, 1, 1, 0, 4), -5);
    }
    void shiftedTimesAtTheEdgesReadBack() {
        QFETCH(TDateTime, value);
        const RegionalFormat format = RegionalFormat::System();
        TDateTime read = 0;
        QVERIFY2(format.Parse(format.Format(value), read), qPrintable(format.Format(value)));
        QCOMPARE(Written(read), Written(value));
    }

    // Shifts add up without drift: a thousand "+5" and a thousand "-10" from a time that has
    // no exact binary fraction land exactly on the minute expected.
    void shiftsAddUpExactly() {
        TDateTime value = At(2024, 3, 5, 14, 30, 0, 1);
        for (int i = 0; i < 1000; ++i)
            value = ShiftMinutes(value, 5);
        QCOMPARE(Written(value), QStringLiteral("2024-03-09 01:50:00.001"));
        for (int i = 0; i < 1000; ++i)
            value = ShiftMinutes(value, -10);
        QCOMPARE(Written(value), QStringLiteral("2024-03-02 03:10:00.001"));
    }
};

QTEST_GUILESS_MAIN(TestDateTime)
#include "test_datetime.moc"
