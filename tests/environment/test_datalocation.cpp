// The choice of the data file: beside the executable for a copy in a folder of the user's own or
// one that already holds alert.data, in the user's data folder for an installed copy.

#include "core/DataLocation.h"

#include <QCoreApplication>
#include <QTest>

class TestDataLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosesTheFile_data() {
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");

        const QString own = QStringLiteral("/home/ann/apps/corvane");
        const QString ownFile = own + QStringLiteral("/alert.data");
        const QString home = QStringLiteral("/home/ann");
        const QString xdg = QStringLiteral("/data/ann");
        const QString homeFile = QStringLiteral("/home/ann/.local/share/corvane/alert.data");
        const QString xdgFile = QStringLiteral("/data/ann/corvane/alert.data");

        // A copy of the user's own keeps the file beside it, whatever the data folder says.
        QTest::newRow("writable folder, no file") << own << false << true << xdg << home << ownFile;
        QTest::newRow("writable folder with the file")
            << own << true << true << xdg << home << ownFile;
        QTest::newRow("trailing separator")
            << own + u'/' << false << true << QString() << home << ownFile;
        // A read-only folder that holds the file keeps using it (its saves report the folder).
        QTest::newRow("read-only folder with the file")
            << own << true << false << xdg << home << ownFile;
        // An installed copy: a read-only folder without the file, or an installation prefix.
        QTest::newRow("read-only folder, no file, XDG_DATA_HOME unset")
            << own << false << false << QString() << home << homeFile;
        QTest::newRow("read-only folder, no file, XDG_DATA_HOME set")
            << own << false << false << xdg << home << xdgFile;
        QTest::newRow("XDG_DATA_HOME with a trailing separator")
            << own << false << false << xdg + u'/' << home << xdgFile;
        QTest::newRow("relative XDG_DATA_HOME is ignored")
            << own << false << false << QStringLiteral("data") << home << homeFile;
        QTest::newRow("/usr/bin, writable (root)")
            << QStringLiteral("/usr/bin") << false << true << QString() << home << homeFile;
        QTest::newRow("/usr/local/bin")
            << QStringLiteral("/usr/local/bin") << false << true << xdg << home << xdgFile;
        QTest::newRow("/opt/corvane")
            << QStringLiteral("/opt/corvane") << false << true << QString() << home << homeFile;
        QTest::newRow("/opt itself")
            << QStringLiteral("/opt") << false << true << QString() << home << homeFile;
        QTest::newRow("/usr/bin with the file")
            << QStringLiteral("/usr/bin") << true << false << xdg << home
            << QStringLiteral("/usr/bin/alert.data");
        // Only whole folder names make a prefix.
        QTest::newRow("/usrdata is no prefix")
            << QStringLiteral("/usrdata/corvane") << false << true << xdg << home
            << QStringLiteral("/usrdata/corvane/alert.data");
        QTest::newRow("/home/ann/opt is no prefix")
            << QStringLiteral("/home/ann/opt") << false << true << xdg << home
            << QStringLiteral("/home/ann/opt/alert.data");
        QTest::newRow("/usr/../home is no prefix")
            << QStringLiteral("/usr/../home/ann") << false << true << xdg << home
            << QStringLiteral("/usr/../home/ann/alert.data");
        // Nowhere for user data: the file stays beside the executable, and its save reports why.
        QTest::newRow("no usable HOME or XDG_DATA_HOME")
            << QStringLiteral("/usr/bin") << false << false << QString() << QString()
            << QStringLiteral("/usr/bin/alert.data");
    }

    void choosesTheFile() {
        QFETCH(QString, executableDir);
        QFETCH(bool, fileThere);
        QFETCH(bool, writable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        DataLocationFacts facts;
        facts.executableDir = executableDir;
        facts.fileInExecutableDir = fileThere;
        facts.executableDirWritable = writable;
        facts.xdgDataHome = xdgDataHome;
        facts.home = home;
        QCOMPARE(ChooseAlertDataFile(facts), expected);
    }

    // The running program's own facts: this test lies in a writable build folder of its own.
    void thisCopyKeepsItsFileBesideIt() {
        qputenv("XDG_DATA_HOME", "/nonexistent/data");
        const QString dir = QCoreApplication::applicationDirPath() + u'/';
        QCOMPARE(AlertDataFile(), dir + QStringLiteral("alert.data"));
        QCOMPARE(AlertDataDir(), dir);
    }
};

QTEST_GUILESS_MAIN(TestDataLocation)
#include "test_datalocation.moc"
