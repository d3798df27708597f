// An alert added from the command line while no copy runs goes straight into the data file:
// the file's alerts stay, the new one follows them in the program's own format, and a file that
// does not read cleanly is left exactly as it was.

#include "TestConstants.h"
#include "app/OfflineAdd.h"
#include "core/Clock.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Under en_GB.UTF-8, as the tests run: a UTF-8 mark, dd/MM/yyyy HH:mm:ss, CR LF.
const QByteArray kBom("\xEF\xBB\xBF");

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class TestOfflineAdd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Clock::SetSourceForTesting([] { return fixture::Now; });
    }
    void cleanup() { Clock::SetSourceForTesting({}); }
    void appends_to_the_file_data();
    void appends_to_the_file();
    void leaves_a_bad_file_alone_data();
    void leaves_a_bad_file_alone();
};

void TestOfflineAdd::appends_to_the_file_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no file yet") << false << QByteArray() << 10 << QStringLiteral("Tea")
                                 << kBom + "1;05/03/2024 12:10:00;Tea\r\n";
    QTest::newRow("empty file") << true << QByteArray() << 0 << QStringLiteral("Now")
                                << kBom + "1;05/03/2024 12:00:00;Now\r\n";
    // The file's alerts are numbered by their line as every load does; the new one comes next.
    QTest::newRow("after the file's alerts")
        << true
        << kBom + "7;05/03/2024 14:30:00;Call the office; room 12\r\n8;06/03/2024;Dentist\r\n"
        << 999 << QStringLiteral("Zażółć; € 😀")
        << kBom + "0;05/03/2024 14:30:00;Call the office; room 12\r\n1;06/03/2024;Dentist\r\n" +
               "2;06/03/2024 04:39:00;" + QStringLiteral("Zażółć; € 😀").toUtf8() + "\r\n";
}

void TestOfflineAdd::appends_to_the_file() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(int, minutes);
    QFETCH(QString, subject);
    QFETCH(QByteArray, after);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alert.data"));
    if (exists)
        Write(path, before);

    AddAlertToFile(path, minutes, subject);
    QCOMPARE(Read(path), after);
}

void TestOfflineAdd::leaves_a_bad_file_alone_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("error");

    QTest::newRow("a bad line after a good one")
        << kBom + "0;05/03/2024 14:30:00;Kept\r\n1;tomorrow;Lost if saved\r\n2;06/03/2024;Too\r\n"
        << QStringLiteral("'tomorrow' is not a valid date and time");
    QTest::newRow("an empty line") << kBom + "0;05/03/2024 14:30:00;Kept\r\n\r\n"
                                   << QStringLiteral("'' is not a valid date and time");
}

void TestOfflineAdd::leaves_a_bad_file_alone() {
    QFETCH(QByteArray, before);
    QFETCH(QString, error);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alert.data"));
    Write(path, before);

    try {
        AddAlertToFile(path, 5, QStringLiteral("Tea"));
        QFAIL("the add went through");
    } catch (const Exception& e) {
        QCOMPARE(e.Message(), error);
    }
    QCOMPARE(Read(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("alert.data")});
}

QTEST_GUILESS_MAIN(TestOfflineAdd)
#include "test_offline_add.moc"
