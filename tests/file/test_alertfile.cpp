// The alert data file as bytes under the locale this program runs in (LC_ALL): what the writer
// produces, what the reader accepts, how each failure leaves the list and the file, and that a
// save never destroys the previous file.

#include "AlertFiles.h"
#include "ChildProcess.h"

#include "core/Errors.h"
#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {
using fixture::At;
using fixture::MakeAlert;
using fixture::ReadAll;

// What a locale's settings make of the file.
struct LocaleCase {
    // Matched exactly against LC_ALL by CaseForThisLocale.
    const char* locale;
    // Compared with what RegionalFormat::System reports in usesTheLocalesFormatsAndCharset.
    const char* dateFormat;
    const char* timeFormat;
    // The bytes the writer puts first: kBom for the .UTF-8 locales, empty for pl_PL, which also
    // tells usesTheLocalesFormatsAndCharset whether the codec must be UTF-8.
    QByteArray mark;
    // The two alerts (7, 5 March 2024 14:30, "Call the office; room 12") and (8, 6 March 2024
    // at midnight, "Dentist"), after the mark.
    QByteArray example;
    // kSubject as written: letters the charset cannot hold become "?".
    QByteArray subjectBytes;
    // kSubject as the reader returns it after a round trip through subjectBytes.
    QString subjectRead;
};

const QString kSubject = QStringLiteral("Zażółć gęślą jaźń € 😀");
// The same text as UTF-8 bytes, used as subjectBytes in the UTF-8 cases.
const QByteArray kSubjectUtf8 = QStringLiteral("Zażółć gęślą jaźń € 😀").toUtf8();
const QByteArray kBom("\xEF\xBB\xBF");

// One case for each LC_ALL this test accepts. The date-only second alert is written without a
// time. The en_US case writes 14:30 as "2:30:00 PM". The semicolon inside the subject is written
// as it stands.
const LocaleCase kCases[] = {
    {"de_DE.UTF-8", "dd.MM.yyyy", "HH:mm:ss", kBom,
     "7;05.03.2024 14:30:00;Call the office; room 12\r\n8;06.03.2024;Dentist\r\n", kSubjectUtf8,
     kSubject},
    {"pl_PL.UTF-8", "d.MM.yyyy", "HH:mm:ss", kBom,
     "7;5.03.2024 14:30:00;Call the office; room 12\r\n8;6.03.2024;Dentist\r\n", kSubjectUtf8,
     kSubject},
    {"pl_PL", "d.MM.yyyy", "HH:mm:ss", QByteArray(),
     "7;5.03.2024 14:30:00;Call the office; room 12\r\n8;6.03.2024;Dentist\r\n",
     QByteArray::fromHex("5a61bff3b3e62067eab66cb1206a61bcf1") + " ? ?",
     QStringLiteral("Zażółć gęślą jaźń ? ?")},
    {"en_US.UTF-8", "M/d/yyyy", "h:mm:ss AP", kBom,
     "7;3/5/2024 2:30:00 PM;Call the office; room 12\r\n8;3/6/2024;Dentist\r\n", kSubjectUtf8,
     kSubject},
    {"en_GB.UTF-8", "dd/MM/yyyy", "HH:mm:ss", kBom,
     "7;05/03/2024 14:30:00;Call the office; room 12\r\n8;06/03/2024;Dentist\r\n", kSubjectUtf8,
     kSubject},
};

// Returns null for an LC_ALL with no case; initTestCase then fails, so the test functions never
// run with a null expected.
const LocaleCase* CaseForThisLocale() {
    const QByteArray locale = qgetenv("LC_ALL");
    for (const LocaleCase& c : kCases)
        if (locale == c.locale)
            return &c;
    return nullptr;
}

// QVERIFY and QCOMPARE return from this helper only, so a failure marks the test failed while the
// caller carries on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One line of the file as the writer makes it under this locale, without its line end.
QString Line(int id, TDateTime when, const QString& subject) {
    // Takes the date text from the same RegionalFormat the writer uses, so the expected line
    // follows the locale; under de_DE, Line(1, 5 March 2024 14:30, "x") is "1;05.03.2024
    // 14:30:00;x".
    return QStringLiteral("%1;%2;%3").arg(id).arg(RegionalFormat::System().Format(when), subject);
}

QString ErrorText(int error) {
    // The system's text for an errno value; the expected open and create messages end with it.
    return qt_error_string(error);
}
} // namespace

// initTestCase picks the expected bytes for the current LC_ALL once, and init gives each test
// function a fresh temporary folder.
class TestAlertFile : public QObject {
    Q_OBJECT

    const LocaleCase* expected = nullptr;
    // Replaced in init, which destroys the previous QTemporaryDir and with it the previous folder
    // and its files.
    std::unique_ptr<QTemporaryDir> dir;
    QString path; // alert.data in a fresh folder for each test function

    // Returns the exact bytes SaveToFile wrote, for comparison with the expected mark and lines.
    QByteArray SaveAndRead(TAlertList& list) {
        list.SaveToFile(path);
        return ReadAll(path);
    }

private Q_SLOTS:
    void initTestCase() {
        expected = CaseForThisLocale();
        // A failing initTestCase skips every test function, and each of them dereferences
        // expected.
        QVERIFY2(expected, "no expectations for the locale in LC_ALL");
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        path = dir->filePath(QStringLiteral("alert.data"));
    }

    void usesTheLocalesFormatsAndCharset() {
        const RegionalFormat format = RegionalFormat::System();
        QCOMPARE(format.DateFormat(), QLatin1String(expected->dateFormat));
        QCOMPARE(format.TimeFormat(), QLatin1String(expected->timeFormat));
        // A UTF-8 codec must go with a non-empty mark, since the cases give a mark only to the
        // .UTF-8 locales.
        QCOMPARE(TextCodec::System().IsUtf8(), !expected->mark.isEmpty());
    }

    void writesAndReadsTheExample() {
        TAlertList list;
        list.Add(MakeAlert(7, At(2024, 3, 5, 14, 30), QStringLiteral("Call the office; room 12")));
        list.Add(MakeAlert(8, At(2024, 3, 6), QStringLiteral("Dentist")));
        // The IDs 7 and 8 given to MakeAlert are the ones that appear in the bytes.
        QCOMPARE(SaveAndRead(list), expected->mark + expected->example);

        TAlertList loaded;
        loaded.LoadFromFile(path);
        QCOMPARE(loaded.Count(), 2);
        // The loaded alerts get IDs 0 and 1, their positions in the file, instead of the stored 7
        // and 8; NextID ends at 2.
        QCOMPARE(loaded.NextID(), 2);
        QCOMPARE(loaded.Alerts(0)->ID(), 0);
        QCOMPARE(loaded.Alerts(0)->AlarmDateTimie(), At(2024, 3, 5, 14, 30));
        QCOMPARE(loaded.Alerts(0)->Temat(), QStringLiteral("Call the office; room 12"));
        QCOMPARE(loaded.Alerts(1)->ID(), 1);
        QCOMPARE(loaded.Alerts(1)->AlarmDateTimie(), At(2024, 3, 6));
        QCOMPARE(loaded.Alerts(1)->Temat(), QStringLiteral("Dentist"));
    }

    void emptyListAndEmptyFile() {
        TAlertList list;
        // Even an empty list writes the mark, so in a UTF-8 locale the file is just the three mark
        // bytes.
        QCOMPARE(SaveAndRead(list), expected->mark);
        // Both a zero-byte file and a mark-only file load nothing. The alert already in the list
        // stays, and NextID is 2.
        for (const QByteArray& bytes : {QByteArray(), expected->mark}) {
            WriteAll(path, bytes);
            TAlertList loaded;
            // An alert added beforehand shows that loading an empty file does not clear the list.
            loaded.Add(std::make_unique<TAlert>(5));
            loaded.LoadFromFile(path);
            QCOMPARE(loaded.Count(), 1);
            QCOMPARE(loaded.NextID(), 2);
        }
    }

    void roundTrip_data() {
        QTest::addColumn<TDateTime>("when");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<TDateTime>("whenRead");
        QTest::addColumn<QString>("subjectRead");
        const QString plain = QStringLiteral("Dentist");
        auto row = [&](const char* name, TDateTime when, const QString& subject, TDateTime whenRead,
                       const QString& subjectRead) {
            QTest::newRow(name) << when << subject << whenRead << subjectRead;
        };
        // 0.0 is midnight of the first day, 30 December 1899, as the next row's At(1899, 12, 30,
        // 0, 0, 1) shows.
        row("first day, midnight", 0.0, plain, 0.0, plain);
        row("first day, one second", At(1899, 12, 30, 0, 0, 1), plain, At(1899, 12, 30, 0, 0, 1),
            plain);
        // The last second of year 9999, the top of the range.
        row("last day, last second", At(9999, 12, 31, 23, 59, 59), plain,
            At(9999, 12, 31, 23, 59, 59), plain);
        row("leap day at noon", At(2000, 2, 29, 12), plain, At(2000, 2, 29, 12), plain);
        row("half past midnight", At(2024, 1, 1, 0, 30), plain, At(2024, 1, 1, 0, 30), plain);
        row("half past noon", At(2024, 12, 31, 12, 30), plain, At(2024, 12, 31, 12, 30), plain);
        // Milliseconds are not written: 14:30:00.750 comes back as 14:30:00, not rounded up to
        // 14:30:01.
        row("milliseconds are dropped", At(2024, 3, 5, 14, 30, 0, 750), plain,
            At(2024, 3, 5, 14, 30), plain);
        // One millisecond past midnight is read back as plain midnight of that day, the
        // millisecond dropped like the 750 above.
        row("one millisecond past midnight keeps a time", At(2024, 3, 5, 0, 0, 0, 1), plain,
            At(2024, 3, 5), plain);
        // Semicolons and outer spaces in the subject survive, so the reader takes everything after
        // the date field as the subject and trims nothing.
        row("semicolons and spaces kept", At(2024, 3, 5, 9), QStringLiteral(" a;b; c ;"),
            At(2024, 3, 5, 9), QStringLiteral(" a;b; c ;"));
        row("empty subject", At(2024, 3, 5, 9), QString(), At(2024, 3, 5, 9), QString());
        // Whole in the UTF-8 cases; for pl_PL the last two characters come back as "?".
        row("letters of the charset, and others", At(2024, 3, 5, 9), kSubject, At(2024, 3, 5, 9),
            expected->subjectRead);
        // Each CR and each LF becomes one space, so CR LF gives two: "a\r\nb\rc\nd" reads back as
        // "a  b c d".
        row("line breaks become spaces", At(2024, 3, 5, 9), QStringLiteral("a\r\nb\rc\nd"),
            At(2024, 3, 5, 9), QStringLiteral("a  b c d"));
    }

    void roundTrip() {
        QFETCH(TDateTime, when);
        QFETCH(QString, subject);
        QFETCH(TDateTime, whenRead);
        QFETCH(QString, subjectRead);
        TAlertList list;
        list.Add(MakeAlert(3, when, subject));
        // A second alert after the tested one shows that the tested line ended in the right place
        // and did not eat or split the next one.
        list.Add(MakeAlert(4, At(2030, 6, 1, 8), QStringLiteral("next")));
        list.SaveToFile(path);

        TAlertList loaded;
        loaded.LoadFromFile(path);
        QCOMPARE(loaded.Count(), 2);
        QCOMPARE(loaded.Alerts(0)->AlarmDateTimie(), whenRead);
        QCOMPARE(loaded.Alerts(0)->Temat(), subjectRead);
        QCOMPARE(loaded.Alerts(1)->Temat(), QStringLiteral("next"));
        QCOMPARE(loaded.NextID(), 2);
    }

    // Alarm times spread over the whole range, every day of the month, month and hour met.
    void roundTripAcrossTheWholeRange() {
        TAlertList list;
        const TDateTime last = At(9999, 12, 31, 23, 59, 59);
        int n = 0;
        // Each step adds 97 days and 7919 seconds (2:11:59), so the second alert is at day 97,
        // 02:11:59. The uneven step moves the day, month and time of day on each time, giving
        // about 30,000 alerts up to the last second of 9999.
        for (TDateTime when = 0; when <= last; when += 97.0 + 7919.0 / 86400.0, ++n)
            list.Add(MakeAlert(n, FromDateAndTime(DateOf(when), TimeOf(when)), QString::number(n)));
        list.SaveToFile(path);
        TAlertList loaded;
        loaded.LoadFromFile(path);
        QCOMPARE(loaded.Count(), n);
        for (int i = 0; i < n; ++i) {
            const TDateTime wrote = list.Alerts(i)->AlarmDateTimie();
            const TDateTime read = loaded.Alerts(i)->AlarmDateTimie();
            // The expected time is the written one cut to whole seconds, since milliseconds are
            // not written.
            const QTime time = TimeOf(wrote);
            if (DateOf(read) != DateOf(wrote) ||
                TimeOf(read) != QTime(time.hour(), time.minute(), time.second()))
                QFAIL(qPrintable(QStringLiteral("%1 %2 read back as %3 %4")
                                     .arg(DateOf(wrote).toString(Qt::ISODate),
                                          time.toString(Qt::ISODateWithMs),
                                          DateOf(read).toString(Qt::ISODate),
                                          TimeOf(read).toString(Qt::ISODateWithMs))));
        }
    }

    void subjectInTheLocalesCharset() {
        TAlertList list;
        list.Add(MakeAlert(1, At(2024, 3, 6), kSubject));
        // Line with an empty subject gives the id and date prefix, which is ASCII in every case,
        // so toLatin1 keeps it; the subject's bytes are then appended as the charset writes them.
        const QByteArray line = expected->mark + Line(1, At(2024, 3, 6), QString()).toLatin1() +
                                expected->subjectBytes + "\r\n";
        QCOMPARE(SaveAndRead(list), line);
    }

    void readsMarksLineEndsAndNul_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("subjects");
        const QString a = Line(1, At(2024, 3, 5, 14, 30), QStringLiteral("zwölf"));
        const QString b = Line(2, At(2024, 3, 6), QStringLiteral("b"));
        const QStringList both{QStringLiteral("zwölf"), QStringLiteral("b")};
        const QString text = a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n");
        // Writes each UTF-16 code unit as two bytes in the chosen order; the texts here need one
        // unit per character.
        auto utf16 = [](const QString& s, bool bigEndian) {
            QByteArray out;
            for (const QChar c : s) {
                const auto hi = static_cast<char>(c.unicode() >> 8);
                const auto lo = static_cast<char>(c.unicode() & 0xFF);
                out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
            }
            return out;
        };
        QTest::newRow("UTF-8 mark") << kBom + text.toUtf8() << both;
        QTest::newRow("UTF-16 LE mark") << "\xFF\xFE" + utf16(text, false) << both;
        QTest::newRow("UTF-16 BE mark") << "\xFE\xFF" + utf16(text, true) << both;
        // Encode puts the mark first in the UTF-8 locales, so mid cuts it off, leaving the bare
        // locale bytes.
        QTest::newRow("no mark: the locale's charset")
            << TextCodec::System().Encode(text).mid(expected->mark.size()) << both;
        QTest::newRow("lone LF") << kBom + (a + u'\n' + b).toUtf8() << both;
        QTest::newRow("lone CR") << kBom + (a + u'\r' + b + u'\r').toUtf8() << both;
        // LF followed by CR counts as two breaks, so an empty line follows the first one and the
        // load stops after one alert.
        QTest::newRow("LF CR is two breaks: an empty line fails")
            << kBom + (a + QStringLiteral("\n\r") + b).toUtf8()
            << QStringList{QStringLiteral("zwölf")};
        // Bytes after the NUL are not taken as alerts, so b never loads.
        QTest::newRow("NUL ends the text")
            << kBom + (a + QStringLiteral("\r\n")).toUtf8() + QByteArray(1, '\0') + b.toUtf8()
            << QStringList{QStringLiteral("zwölf")};
        QTest::newRow("UTF-16 NUL ends the text")
            << "\xFF\xFE" + utf16(a + QChar(0) + QStringLiteral("\r\n") + b, false)
            << QStringList{QStringLiteral("zwölf")};
    }

    void readsMarksLineEndsAndNul() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, subjects);
        WriteAll(path, bytes);
        TAlertList list;
        // Rows that stop early may throw; the test checks only which subjects got in.
        try {
            list.LoadFromFile(path);
        } catch (const Exception&) { // an empty line, or text after the NUL
        }
        QStringList read;
        for (int i = 0; i < list.Count(); ++i)
            read << list.Alerts(i)->Temat();
        QCOMPARE(read, subjects);
        // The first line's date is checked as well, so a misread mark or byte order shows up even
        // when the subject happens to match.
        QCOMPARE(list.Alerts(0)->AlarmDateTimie(), At(2024, 3, 5, 14, 30));
    }

    void badLineStopsTheLoad_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("loaded");
        const QString good = Line(9, At(2024, 3, 5, 14, 30), QStringLiteral("ok"));
        const QString when = RegionalFormat::System().Format(At(2024, 3, 5, 14, 30));
        // Every failure gives the same message, quoting the date field as the reader took it.
        auto row = [](const char* name, const QStringList& lines, const QString& text, int loaded) {
            QTest::newRow(name) << lines
                                << QStringLiteral("'%1' is not a valid date and time").arg(text)
                                << loaded;
        };
        // A line without a second semicolon reports an empty date text, even when a date follows
        // the first semicolon, as the next row shows.
        row("no semicolon, first line", {QStringLiteral("hello"), good}, QString(), 0);
        row("one semicolon", {good, QStringLiteral("3;") + when}, QString(), 1);
        // An empty last line is a bad line: two good lines load, and then the empty one fails.
        row("empty line after the last", {good, good, QString()}, QString(), 2);
        row("text that is no date", {good, good, QStringLiteral("5;garbage;x"), good},
            QStringLiteral("garbage"), 2);
        row("a day that does not exist", {good, QStringLiteral("5;31.02.2024;x")},
            QStringLiteral("31.02.2024"), 1);
        row("time without date", {good, QStringLiteral("5;14:30:00;x")}, QStringLiteral("14:30:00"),
            1);
        // Text after the time becomes part of the date field up to the next semicolon, so the
        // message quotes when plus " x".
        row("trailing text after the time", {QStringLiteral("5;") + when + QStringLiteral(" x;y")},
            when + QStringLiteral(" x"), 0);
    }

    void badLineStopsTheLoad() {
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QFETCH(int, loaded);
        // Each line goes through the locale's codec with its mark cut off, and the mark is put
        // once at the front.
        QByteArray bytes = expected->mark;
        for (const QString& line : lines)
            bytes += TextCodec::System()
                         .Encode(line + QStringLiteral("\r\n"))
                         .mid(expected->mark.size());
        WriteAll(path, bytes);

        TAlertList list;
        // The alert already in the list must survive the failed load, with the loaded lines
        // appended after it.
        list.Add(MakeAlert(42, 1.0, QStringLiteral("kept")));
        QCOMPARE(MessageOf([&] { list.LoadFromFile(path); }), message);
        QCOMPARE(list.Count(), 1 + loaded);
        QCOMPARE(list.Alerts(0)->Temat(), QStringLiteral("kept"));
        for (int i = 0; i < loaded; ++i)
            QCOMPARE(list.Alerts(1 + i)->ID(), i);
        // The failing line's index, or what it was when the first line fails.
        QCOMPARE(list.NextID(), loaded > 0 ? loaded : 2);
    }

    void loadAppendsAndIgnoresTheStoredID() {
        // The stored ID is replaced by "x", no number at all, and the line still loads, so the
        // reader does not parse that field.
        WriteAll(path, expected->mark + "x;" +
                           Line(0, 2.5, QStringLiteral("a")).section(u';', 1).toUtf8() + "\r\n");
        TAlertList list;
        list.Add(MakeAlert(0, 1.0, QStringLiteral("first")));
        list.Add(MakeAlert(1, 1.0, QStringLiteral("second")));
        list.LoadFromFile(path);
        QCOMPARE(list.Count(), 3);
        // Appended after the two existing alerts, yet given ID 0, its position in the file, not 2.
        QCOMPARE(list.Alerts(2)->ID(), 0);
        QCOMPARE(list.Alerts(2)->AlarmDateTimie(), 2.5);
        QCOMPARE(list.NextID(), 1);
    }

    void missingFileLoadsNothing() {
        TAlertList list;
        // A missing file is not an error: nothing is loaded and nothing is thrown.
        list.LoadFromFile(path);
        QCOMPARE(list.Count(), 0);
        QCOMPARE(list.NextID(), 1);
    }

    void unreadableFileRaisesOpenError() {
        WriteAll(path, expected->mark + expected->example);
        // Others may still enter and read the folder, so the unprivileged child reaches the file
        // and fails on the file's own permissions.
        QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
        QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
        // Runs unprivileged in a child because root would open the file anyway; {-1, true} sets no
        // size limit.
        const QString message = RunInChild({-1, true}, [&] {
            TAlertList list;
            const QString m = MessageOf([&] { list.LoadFromFile(path); });
            // The list must still be empty after the failure; otherwise the child returns "list
            // changed" and the compare fails.
            return list.Count() == 0 ? m : QStringLiteral("list changed");
        });
        QCOMPARE(message,
                 QStringLiteral("Cannot open file \"%1\". %2").arg(path, ErrorText(EACCES)));
    }

    void saveThatCannotCreateLeavesTheOldFile_data() {
        QTest::addColumn<QString>("target"); // relative to the folder
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("readOnlyFile");
        QTest::addColumn<int>("error");
        QTest::newRow("no such folder") << "missing/alert.data" << false << false << ENOENT;
        QTest::newRow("read-only folder") << "alert.data" << true << false << EACCES;
        QTest::newRow("read-only file") << "alert.data" << false << true << EACCES;
        // A folder already has the target's name, so creating a file there fails with EISDIR.
        QTest::newRow("a folder in the way") << "folder" << false << false << EISDIR;
    }

    void saveThatCannotCreateLeavesTheOldFile() {
        QFETCH(QString, target);
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, readOnlyFile);
        QFETCH(int, error);
        const QByteArray old = expected->mark + expected->example;
        WriteAll(path, old);
        // The folder exists in every row; only the last row targets it, and entryList(QDir::Files)
        // at the end does not list it.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("folder")));
        const QString file = dir->filePath(target);
        QVERIFY(QFile::setPermissions(path, readOnlyFile ? QFile::ReadOwner | QFile::ReadOther
                                                         : QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ReadOther));
        // Others get write access unless the row wants a read-only folder, since the save runs as
        // another user.
        QVERIFY(QFile::setPermissions(
            dir->path(),
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                (readOnlyFolder ? QFile::Permissions() : QFile::WriteOther | QFile::WriteOwner)));
        const QString message = RunInChild({-1, true}, [&] {
            TAlertList list;
            list.Add(MakeAlert(1, 2.0, QStringLiteral("new")));
            return MessageOf([&] { list.SaveToFile(file); });
        });
        // Gives the owner its rights back whatever the row set, so the folder can be read here and
        // removed later.
        QVERIFY(QFile::setPermissions(dir->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(message,
                 QStringLiteral("Cannot create file \"%1\". %2").arg(file, ErrorText(error)));
        // The old file is byte for byte unchanged, and no other file is left in the folder.
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("alert.data")});
    }

    // A save that dies part-way (here: the file-size limit) leaves the previous file whole and
    // no temporary file behind.
    void saveThatFailsPartWayLeavesTheOldFile() {
        const QByteArray old = expected->mark + expected->example;
        WriteAll(path, old);
        // 1000 lines of this subject need far more than 4096 bytes, so the write reaches the size
        // limit part-way; the child keeps the test's user.
        const QString message = RunInChild({4096, false}, [&] {
            TAlertList list;
            for (int i = 0; i < 1000; ++i)
                list.Add(MakeAlert(i, At(2024, 3, 5, 14, 30), QStringLiteral("a long subject")));
            return MessageOf([&] { list.SaveToFile(path); });
        });
        // With SIGXFSZ ignored, the write fails instead of killing the child, and the save reports
        // this message.
        QCOMPARE(message, QStringLiteral("Stream write error"));
        QCOMPARE(ReadAll(path), old);
        // QDir::Hidden also lists dot files, so a leftover temporary file with a leading dot would
        // show here.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("alert.data")});
    }

    // A file whose load stopped at a bad line is kept as <file>.bak by the first save that
    // replaces it, and only by that one.
    void partlyLoadedFileIsKeptBeforeItsFirstReplacement() {
        const QString bak = path + QStringLiteral(".bak");
        // A bad line between two copies of the example: the load stops at it, keeping the first
        // two alerts.
        const QByteArray old =
            expected->mark + expected->example + "9;broken;x\r\n" + expected->example;
        WriteAll(path, old);
        TAlertList list;
        QVERIFY(MessageOf([&] { list.LoadFromFile(path); }) != QStringLiteral("no error"));
        QCOMPARE(list.Count(), 2);

        // The first save after this partial load must copy the file on disk to .bak before
        // replacing it.
        list.SaveToFile(path);
        QCOMPARE(ReadAll(bak), old);
        // The new file carries the IDs 0 and 1 given at load, in place of 7 and 8.
        QCOMPARE(ReadAll(path),
                 expected->mark +
                     QByteArray(expected->example).replace("7;", "0;").replace("8;", "1;"));
        // With the copy removed, a second save must not make another one.
        QVERIFY(QFile::remove(bak));
        list.SaveToFile(path);
        QVERIFY(!QFile::exists(bak));

        // A whole load of the repaired file makes no copy.
        TAlertList whole;
        whole.LoadFromFile(path);
        // Loading the repaired file completes without error, so this save must not create a .bak.
        whole.SaveToFile(path);
        QVERIFY(!QFile::exists(bak));
    }
};

QTEST_GUILESS_MAIN(TestAlertFile)
#include "test_alertfile.moc"
