// The data file's bytes written straight from the fields through a charset's byte table, against
// the same lines made as text and encoded by the charset's converter: byte for byte the same,
// for characters in and out of the charset, line breaks in subjects, and every kind of date-time.
#include "../common/AlertFiles.h"
#include "core/ByteTable.h"
#include "core/DataFileBytes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using fixture::At;

// Qt test object whose private slots QTest::qExec runs in order; each slot ending in _data fills
// the table that the slot of the same name reads row by row with QFETCH.
class TestDataFileBytes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a charset name, some characters and the byte the charset's ByteTable should
    // give each one, with '-' where it gives none. Rows cover a table with ASCII alone (UTF-8,
    // EUC-JP), an unknown name read as ASCII, and a charset with no usable table.
    void byteTable_data() {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QByteArray>("bytes"); // the table's byte of each, '-' when none
        // Under UTF-8 the ASCII characters, including ';' and CR, map to themselves, while the
        // character outside ASCII maps to nothing.
        QTest::newRow("UTF-8: ASCII only") << "UTF-8"_ba << u"a;\r\u00e4"_s << "a;\r-"_ba;
        QTest::newRow("ISO-8859-2")
            << "ISO-8859-2"_ba << u"z\u017c\u0105\u20ac\u0085"_s << "z\xBF\xB1-\x85"_ba;
        QTest::newRow("windows-1250 holds the euro")
            << "windows-1250"_ba << u"\u20ac\u015b"_s << "\x80\x9C"_ba;
        QTest::newRow("ASCII") << "ANSI_X3.4-1968"_ba << u"a\u00e4"_s << "a-"_ba;
        QTest::newRow("unknown charset: ASCII")
            << "x-no-such-charset"_ba << u"a\u00e4"_s << "a-"_ba;
        QTest::newRow("EUC-JP: ASCII only") << "EUC-JP"_ba << u"a\u4f1a"_s << "a-"_ba;
        // The table is not usable here, so even 'a' comes out as '-' through the Usable() check in
        // byteTable.
        QTest::newRow("ISO-2022-JP: no table") << "ISO-2022-JP"_ba << u"a"_s << "-"_ba;
    }

    // Builds the table from the charset's TextCodec and looks up each UTF-16 code unit. Any result
    // above 0xFF is written as '-', so a row's expected bytes can mix real bytes with gaps.
    void byteTable() {
        QFETCH(QByteArray, charset);
        QFETCH(QString, characters);
        QFETCH(QByteArray, bytes);
        const ByteTable table{TextCodec(charset)};
        QByteArray got;
        for (const QChar c : characters) {
            // An unusable table is never asked for a byte, and each character then counts as
            // ByteTable::None.
            const std::uint16_t b = table.Usable() ? table.Byte(c.unicode()) : ByteTable::None;
            got += b > 0xFF ? '-' : static_cast<char>(b);
        }
        QCOMPARE(got, bytes);
    }

    // Each row gives a charset, date and time formats, the locale that supplies month, day and
    // AM/PM names, a date-time and a subject. Together the rows cover subjects inside and outside
    // the charset, control characters, lone surrogates, line breaks, multibyte and shifting
    // charsets, and many shapes of date-time.
    void sameBytesAsTheConverter_data() {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QString>("names"); // the locale of month, day and AM/PM names
        QTest::addColumn<TDateTime>("when");
        QTest::addColumn<QString>("subject");
        const QString dmy = u"d.MM.yyyy"_s, hms = u"HH:mm:ss"_s;
        const TDateTime afternoon = At(2024, 3, 5, 14, 30, 5);
        // Fixes German day.month.year and 24-hour formats with de_DE names, so that these rows
        // differ only in charset, subject and date-time.
        auto row = [&](const char* name, const char* charset, const QString& subject,
                       TDateTime when) {
            QTest::newRow(name) << QByteArray(charset) << dmy << hms << u"de_DE"_s << when
                                << subject;
        };
        row("Polish letters", "ISO-8859-2", u"zażółć gęślą jaźń"_s, afternoon);
        row("euro sign outside ISO-8859-2", "ISO-8859-2", u"cost 5 € ż"_s, afternoon);
        row("euro sign in windows-1250", "windows-1250", u"cost 5 € ś"_s, afternoon);
        row("a SUB character is text", "ISO-8859-2", u"\x1A€"_s, afternoon);
        row("a C1 control is in the charset", "ISO-8859-2", u"a\u0085b"_s, afternoon);
        row("emoji outside ISO-8859-2", "ISO-8859-2", u"party 😀 ż"_s, afternoon);
        // Unpaired surrogates, a leading one here and a trailing one in the next row, check that
        // the table path and the converter agree on code units that are not whole characters.
        row("a lone surrogate", "ISO-8859-2", QString(QChar(0xD800)) + u"x"_s, afternoon);
        row("a lone surrogate under UTF-8", "UTF-8", u"x"_s + QChar(0xDC00), afternoon);
        // One subject holds CR LF, a lone LF, a lone CR and a NUL, and each is compared against
        // what the converter makes of the same line.
        row("CR, LF and NUL become spaces", "ISO-8859-2", u"a\r\nb\nc\rd"_s + QChar(0) + u"e"_s,
            afternoon);
        row("tab and vertical tab stay", "ISO-8859-2", u"a\tb\vc"_s, afternoon);
        row("CR LF under UTF-8 with a letter outside ASCII", "UTF-8", u"ż\r\nx"_s, afternoon);
        row("UTF-8: mark, Polish letters and emoji", "UTF-8", u"zażółć 😀"_s, afternoon);
        row("UTF-8: ASCII only", "UTF-8", u"plain subject, long enough"_s, afternoon);
        row("a run of ASCII before a letter", "ISO-8859-2", u"abcdefghijklmnopqrsż tail"_s,
            afternoon);
        row("Qt's own Latin-1", "ISO-8859-1", u"äöü ż"_s, afternoon);
        row("ASCII", "ANSI_X3.4-1968", u"aż€"_s, afternoon);
        // The byteTable rows show that this name gives an ASCII-only table, so every character
        // past 'a' here depends on matching the converter's own handling.
        row("a charset this system cannot convert", "x-no-such-charset", u"aż😀"_s, afternoon);
        row("EUC-JP", "EUC-JP", u"会議 at ten"_s, afternoon);
        // The byteTable rows show that this charset has no usable table, so this row compares
        // bytes that are produced without one.
        row("ISO-2022-JP, which shifts", "ISO-2022-JP", u"会議 at ten"_s, afternoon);
        row("empty subject", "ISO-8859-2", QString(), afternoon);
        // At midnight the writer gives the date alone (see writesAsQtDoes in the regional format
        // tests), so the line has no time part.
        row("midnight: the date alone", "ISO-8859-2", u"x"_s, At(2024, 3, 5));
        row("two-digit day, a millisecond", "ISO-8859-2", u"x"_s, At(2024, 12, 31, 0, 0, 0, 1));
        row("a year before 1000", "ISO-8859-2", u"x"_s, At(999, 1, 2, 3, 4, 5));

        // At 00:30 a 12-hour clock shows 12 AM; at 12:00:01 it shows PM.
        const TDateTime early = At(2024, 3, 5, 0, 30), noon = At(2024, 3, 15, 12, 0, 1);
        auto formats = [&](const char* name, const char* charset, const QString& date,
                           const QString& time, const QString& names, TDateTime when) {
            QTest::newRow(name) << QByteArray(charset) << date << time << names << when << u"x"_s;
        };
        formats("12-hour: 12 AM", "UTF-8", u"M/d/yyyy"_s, u"h:mm:ss AP"_s, u"en_US"_s, early);
        formats("12-hour: PM", "ISO-8859-2", u"M/d/yyyy"_s, u"hh:mm:ss ap"_s, u"en_US"_s, noon);
        // Korean AM/PM names under ISO-8859-2 put characters the charset cannot hold into the
        // date-time field itself, not just the subject.
        formats("AM/PM outside the charset", "ISO-8859-2", u"yyyy-MM-dd"_s, u"AP h:mm:ss"_s,
                u"ko_KR"_s, noon);
        formats("month and day names with Polish letters", "ISO-8859-2", u"dddd d MMMM yyyy"_s, hms,
                u"pl_PL"_s, At(2024, 10, 2, 9, 5));
        formats("month names under UTF-8", "UTF-8", u"d MMM yy"_s, u"H:m:s.zzz"_s, u"fr_FR"_s,
                At(2024, 2, 7, 9, 5, 7, 80));
        formats("quoted text in the format", "ISO-8859-2", u"'dnia' d.MM.yyyy"_s,
                u"HH 'godz.' mm"_s, u"pl_PL"_s, noon);
    }

    // Builds the format and codec from the row, then writes five alerts both ways and compares the
    // two results. It also checks that an empty list gives only the codec's mark.
    void sameBytesAsTheConverter() {
        QFETCH(QByteArray, charset);
        QFETCH(QString, dateFormat);
        QFETCH(QString, timeFormat);
        QFETCH(QString, names);
        QFETCH(TDateTime, when);
        QFETCH(QString, subject);
        const RegionalFormat format(dateFormat, timeFormat, QLocale(names));
        const TextCodec codec(charset);
        // The case between plain lines, so that what follows a line the table cannot write is
        // checked too, and IDs of one, several and many digits, and below zero.
        AlertPointers alerts;
        alerts.push_back(fixture::MakeAlert(0, At(2024, 3, 5, 8), u"before"_s));
        // 2147483647 is the largest 32-bit int, so this is the widest positive ID. The row's
        // date-time and subject appear here and again after the line with a negative ID.
        alerts.push_back(fixture::MakeAlert(2147483647, when, subject));
        alerts.push_back(fixture::MakeAlert(-12, At(2024, 3, 6, 9), u"after ż"_s));
        alerts.push_back(fixture::MakeAlert(123456, when, subject));
        alerts.push_back(fixture::MakeAlert(7, At(2024, 3, 6, 9), u"last"_s));
        const QByteArray expected = DataFileBytesByConverter(alerts, format, codec);
        // Requires more than ten bytes per alert beyond the mark (5 × 10 = 50), so an empty or
        // cut-short reference fails here instead of matching an equally short DataFileBytes.
        QVERIFY(expected.size() > codec.Mark().size() + 5 * 10);
        QCOMPARE(DataFileBytes(alerts, format, codec), expected);
        // With no alerts, the output is the codec's mark and nothing more.
        QCOMPARE(DataFileBytes({}, format, codec), codec.Mark());
    }
};

// Runs every slot of a fresh test object with the given command line and returns qExec's result,
// which is non-zero when any check failed.
int RunDataFileBytesTests(int argc, char** argv) {
    TestDataFileBytes test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_datafilebytes.moc"
