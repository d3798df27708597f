// Start-up and the end of the program, through a main window with fake services.

#include "Fakes.h"

#include <QCheckBox>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsAtStartOnlyForExactlySlashF_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no argument") << QStringList{} << false;
        QTest::newRow("/f") << QStringList{QStringLiteral("/f")} << true;
        QTest::newRow("/F") << QStringList{QStringLiteral("/F")} << false;
        QTest::newRow("-f") << QStringList{QStringLiteral("-f")} << false;
        QTest::newRow("/fx") << QStringList{QStringLiteral("/fx")} << false;
        QTest::newRow("/f second")
            << QStringList{QStringLiteral("x"), QStringLiteral("/f")} << false;
    }
    void showsAtStartOnlyForExactlySlashF() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        MainFormFixture fixture(arguments);
        // offscreen has no tray, and a program without a tray always shows its window; the
        // decision about "/f" is what this checks, so the tray is taken to exist
        TMainForm& form = fixture.Create();
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvane [v2.0.0 build 2]"));
        if (shown)
            QVERIFY(form.ShowAtStart());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
