// The date-time writer against Qt's own formatting, the reader against the writer over the whole
// range, and what the reader tolerates or refuses.
#include "core/RegionalFormat.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Builds a TDateTime from calendar fields through FromDateAndTime. The time fields default to
// zero, so At(2024, 3, 5) is midnight.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return FromDateAndTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
} // namespace

// Checks RegionalFormat in both directions, comparing its output against QLocale::toString and its
// Parse against its own Format.
class TestRegionalFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected RoundTripFormat results: yy is widened to yyyy, and a zone field (t or tttt) is
    // dropped with its space wherever it stands. For example, "h:mm:ss AP t" becomes "h:mm:ss AP".
    void roundTripFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("result");
        QTest::newRow("two-digit year widened") << u"dd.MM.yy"_s << u"dd.MM.yyyy"_s;
        QTest::newRow("four-digit year kept") << u"yyyy-MM-dd"_s << u"yyyy-MM-dd"_s;
        QTest::newRow("zone dropped with its space") << u"HH:mm:ss t"_s << u"HH:mm:ss"_s;
        QTest::newRow("zone after AM/PM") << u"h:mm:ss AP t"_s << u"h:mm:ss AP"_s;
        QTest::newRow("long zone name") << u"HH:mm:ss tttt"_s << u"HH:mm:ss"_s;
        QTest::newRow("zone first") << u"t HH:mm"_s << u"HH:mm"_s;
        // Letters inside quotes are neither widened nor dropped.
        QTest::newRow("quoted letters untouched") << u"HH 'yy t' mm"_s << u"HH 'yy t' mm"_s;
    }

    void roundTripFormat() {
        QFETCH(QString, format);
        QFETCH(QString, result);
        QCOMPARE(RoundTripFormat(format), result);
    }

    // Every format letter written as Qt writes it.
    void writesAsQtDoes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        // The first date format uses every date letter; the second has quoted text with a doubled
        // '' inside it.
        const QString dates[] = {u"d dd ddd dddd M MM MMM MMMM yy yyyy"_s,
                                 u"'quoted '' text' d.M.yyyy"_s};
        const QString times[] = {u"h hh H HH m mm s ss z zzz AP"_s, u"h:mm:ss ap"_s,
                                 u"hh:mm:ss.zzz A"_s, u"HH:mm:ss a"_s};
        // Four locales, two date formats and four time formats make 32 rows.
        for (const QString& locale : {u"en_US"_s, u"de_DE"_s, u"pl_PL"_s, u"en_GB"_s})
            for (const QString& date : dates)
                for (const QString& time : times)
                    QTest::addRow("%s: %s / %s", qPrintable(locale), qPrintable(date),
                                  qPrintable(time))
                        << locale << date << time;
    }

    // For each sample, Format must equal QLocale's date text and time text joined by one space.
    void writesAsQtDoes() {
        QFETCH(QString, locale);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        const QLocale names(locale);
        const RegionalFormat format(dateFormat, timeFormat, names);
        // The samples reach years before 1 and after 9999, and milliseconds of one, two and three
        // digits for the z and zzz fields.
        for (const TDateTime when :
             {At(2024, 3, 5, 14, 30, 7, 120), At(1999, 12, 26, 0, 0, 0, 5), At(2001, 1, 1, 12),
              At(1899, 12, 30, 0, 1), At(9999, 12, 31, 23, 59, 59, 999),
              At(2024, 9, 9, 9, 9, 9, 90), At(-44, 3, 15, 12), At(12345, 6, 7, 1, 2, 3)}) {
            const QDate date = DateOf(when);
            const QTime time = TimeOf(when);
            QCOMPARE(format.Format(when),
                     names.toString(date, dateFormat) + u' ' + names.toString(time, timeFormat));
        }
        // Midnight is written as the date alone, with no trailing time.
        QCOMPARE(format.Format(At(2024, 3, 5)), names.toString(QDate(2024, 3, 5), dateFormat));
    }

    // What the writer writes, the reader reads, from the first day to the last.
    void readsWhatItWrites_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::newRow("names and 12-hour")
            << u"pl_PL"_s << u"dddd, d MMMM yyyy"_s << u"h:mm:ss AP"_s;
        QTest::newRow("short names, lower am/pm")
            << u"en_US"_s << u"ddd d-MMM-yyyy"_s << u"hh.mm.ss ap"_s;
        QTest::newRow("no separators, milliseconds")
            << u"de_DE"_s << u"yyyyMMdd"_s << u"HHmmss.zzz"_s;
        QTest::newRow("trimmed milliseconds") << u"en_GB"_s << u"d/M/yyyy"_s << u"H:m:s.z"_s;
    }

    void readsWhatItWrites() {
        QFETCH(QString, locale);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        const RegionalFormat format(dateFormat, timeFormat, QLocale(locale));
        // Without a z field the text holds no milliseconds, so the read value is compared with the
        // time cut to whole seconds.
        const bool msecs = timeFormat.contains(u'z');
        const TDateTime last = At(9999, 12, 31, 23, 59, 59, 999);
        // Each step is 29 days plus 3,637,037 ms (just over an hour), so the date, hour, minute,
        // second and millisecond all keep shifting between samples from day 0 up to the last
        // millisecond of 9999.
        for (TDateTime when = 0; when <= last; when += 29.0 + 3637037.0 / 86400000.0) {
            // Passes the value through its date and time so that the expected value is the one
            // Format actually sees, not one carrying leftovers from repeated floating-point
            // addition.
            const TDateTime exact = FromDateAndTime(DateOf(when), TimeOf(when));
            QTime time = TimeOf(exact);
            if (!msecs)
                time = QTime(time.hour(), time.minute(), time.second());
            const QString text = format.Format(exact);
            // Starts at -1, a value the loop never formats, so a failure message shows it if Parse
            // leaves it untouched.
            TDateTime read = -1;
            if (!format.Parse(text, read) || DateOf(read) != DateOf(exact) || TimeOf(read) != time)
                QFAIL(qPrintable(
                    u"%1 read as %2 %3"_s.arg(text, DateOf(read).toString(Qt::ISODate),
                                              TimeOf(read).toString(Qt::ISODateWithMs))));
        }
    }

    // Rows from ok give the value Parse must produce; rows from bad expect a refusal, and their
    // 0.0 is never compared.
    void tolerance_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<TDateTime>("result");
        const QString de = u"dd.MM.yyyy"_s, deTime = u"HH:mm:ss"_s;
        const QString us = u"M/d/yyyy"_s, usTime = u"h:mm:ss AP"_s;
        auto ok = [](const char* name, const QString& locale, const QString& date,
                     const QString& time, const QString& text, TDateTime result) {
            QTest::newRow(name) << locale << date << time << text << true << result;
        };
        auto bad = [](const char* name, const QString& locale, const QString& date,
                      const QString& time, const QString& text) {
            QTest::newRow(name) << locale << date << time << text << false << 0.0;
        };
        const QString deL = u"de_DE"_s, usL = u"en_US"_s, plL = u"pl_PL"_s;
        ok("date alone is midnight", deL, de, deTime, u"05.03.2024"_s, At(2024, 3, 5));
        ok("single digits", deL, de, deTime, u"5.3.2024 9:5:7"_s, At(2024, 3, 5, 9, 5, 7));
        ok("white space around and between", deL, de, deTime, u"  05.03.2024 \t 14:30:00 "_s,
           At(2024, 3, 5, 14, 30));
        // A two-digit year reads as 2024 for 24 and 1999 for 99.
        ok("two-digit year, this century", deL, de, deTime, u"05.03.24"_s, At(2024, 3, 5));
        ok("two-digit year, last century", deL, de, deTime, u"05.03.99"_s, At(1999, 3, 5));
        ok("lower-case pm", usL, us, usTime, u"3/5/2024 2:30:00 pm"_s, At(2024, 3, 5, 14, 30));
        // 12 AM gives hour 0, and 12 PM below gives hour 12.
        ok("12 AM is midnight", usL, us, usTime, u"3/5/2024 12:00:01 AM"_s,
           At(2024, 3, 5, 0, 0, 1));
        ok("12 PM is noon", usL, us, usTime, u"3/5/2024 12:30:00 PM"_s, At(2024, 3, 5, 12, 30));
        // A 12-hour format still reads a time written without AM/PM as 24-hour.
        ok("no AM/PM: a 24-hour time", usL, us, usTime, u"3/5/2024 14:30:00"_s,
           At(2024, 3, 5, 14, 30));
        ok("month name in any case", plL, u"d MMM yyyy"_s, deTime, u"5 MAR 2024"_s, At(2024, 3, 5));
        ok("long and standalone names in a short field", plL, u"d MMM yyyy"_s, deTime,
           u"5 marzec 2024"_s, At(2024, 3, 5));
        ok("genitive name", plL, u"d MMMM yyyy"_s, deTime, u"5 marca 2024"_s, At(2024, 3, 5));
        bad("empty", deL, de, deTime, QString());
        bad("trailing text", deL, de, deTime, u"05.03.2024x"_s);
        // Without white space between date and time the text is refused.
        bad("time glued to the date", deL, u"dd.MM.yyyy"_s, deTime, u"05.03.202414:30:00"_s);
        bad("hour 24", deL, de, deTime, u"05.03.2024 24:00:00"_s);
        bad("minute 60", deL, de, deTime, u"05.03.2024 14:60:00"_s);
        bad("no such day", deL, de, deTime, u"31.02.2024"_s);
        bad("day 0", deL, de, deTime, u"0.03.2024"_s);
        // Two- and four-digit years are read, but a three-digit year is refused.
        bad("three-digit year", deL, de, deTime, u"05.03.202"_s);
        // The date alone is accepted, but a time without its seconds is not.
        bad("seconds missing", deL, de, deTime, u"05.03.2024 14:30"_s);
        bad("month 13", usL, us, usTime, u"13/5/2024"_s);
        bad("13 PM", usL, us, usTime, u"3/5/2024 13:00:00 PM"_s);
        bad("wrong separator", deL, de, deTime, u"05/03/2024"_s);
        bad("unknown month name", plL, u"d MMM yyyy"_s, deTime, u"5 foo 2024"_s);
    }

    // The read value is compared only when Parse accepts the text; after a refusal, what it left
    // in read is not checked.
    void tolerance() {
        QFETCH(QString, locale);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(TDateTime, result);
        const RegionalFormat format(dateFormat, timeFormat, QLocale(locale));
        TDateTime read = -1;
        QCOMPARE(format.Parse(text, read), valid);
        if (valid)
            QCOMPARE(read, result);
    }
};

// Runs the regional format slots on a fresh test object and returns qExec's result.
int RunRegionalFormatTests(int argc, char** argv) {
    TestRegionalFormat test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_regionalformat.moc"
