// Start-up and the main window's life: whether the window shows at start, the load of the data
// file, the caption, and how the window shows, hides, closes and keeps its size.

#include "Fakes.h"
#include "StartupFiles.h"
#include "TestConstants.h"

#include "core/Funkcje.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window shows at start only when the first argument is exactly "/f", in lower case with
    // nothing more; with no tray it shows whatever the arguments are.
    void showAtStart_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<bool>("shown");
        const QString f = QStringLiteral("/f");
        QTest::newRow("no argument") << QStringList{} << true << false;
        QTest::newRow("/f") << QStringList{f} << true << true;
        QTest::newRow("/f then more") << QStringList{f, QStringLiteral("x")} << true << true;
        QTest::newRow("/F") << QStringList{QStringLiteral("/F")} << true << false;
        QTest::newRow("-f") << QStringList{QStringLiteral("-f")} << true << false;
        QTest::newRow("/fx") << QStringList{QStringLiteral("/fx")} << true << false;
        QTest::newRow("/f with a space") << QStringList{QStringLiteral("/f ")} << true << false;
        QTest::newRow("empty argument") << QStringList{QString()} << true << false;
        QTest::newRow("/f second") << QStringList{QStringLiteral("x"), f} << true << false;
        // Without a tray the window would be unreachable, so every no-tray row expects it shown.
        QTest::newRow("no tray, no argument") << QStringList{} << false << true;
        QTest::newRow("no tray, /F") << QStringList{QStringLiteral("/F")} << false << true;
        QTest::newRow("no tray, /f") << QStringList{f} << false << true;
    }
    void showAtStart() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, trayAvailable);
        QFETCH(bool, shown);
        MainFormFixture fixture(arguments);
        fixture.trayAvailable = trayAvailable;
        TMainForm& form = fixture.Create();
        QCOMPARE(form.ShowAtStart(), shown);
        // start-up decides; the window itself shows only when the event loop is about to run
        QVERIFY(!form.isVisible());
        QVERIFY(fixture.errors.isEmpty());
    }

    void buildsTheWindowAndLoadsTheFile() {
        // Three alerts loaded give NextID 3, while the empty start in the next test gives 1.
        MainFormFixture fixture({}, StartupFiles::ValidFile(3), true);
        TMainForm& form = fixture.Create();
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvane [v2.0.0 build 2]"));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(fixture.errors.isEmpty());
        QCOMPARE(UI(form).AlertList()->Count(), 3);
        QCOMPARE(UI(form).AlertList()->NextID(), 3);
        QCOMPARE(UI(form).cxAlarmView()->model()->rowCount(), 3);
        QVERIFY(fixture.hook.installed);
        QVERIFY(UI(form).Timer1()->isActive());
        // The tick comes every 15000 ms, 15 seconds.
        QCOMPARE(UI(form).Timer1()->interval(), 15000);
    }

    void missingFileStartsEmptyAndSilent() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        QVERIFY(fixture.errors.isEmpty());
        QCOMPARE(UI(form).AlertList()->Count(), 0);
        QCOMPARE(UI(form).AlertList()->NextID(), 1);
        QVERIFY(!form.ShowAtStart());
        // A missing file is not made at start, so nothing is written before a save.
        QVERIFY(!QFile::exists(fixture.DataFilePath()));
    }

    // A bad line: one error box, the alerts before it listed at once, the window shown whatever
    // the command line says, and the program ready to run.
    void badLineShowsErrorKeepsEarlierAlertsAndShowsWindow() {
        // Two valid alerts, then a bad line, then a third alert whose BOM is cut so it reads as a
        // further line of the same file.
        QByteArray bytes = StartupFiles::ValidFile(2);
        bytes += "7;no date;broken\r\n";
        const QByteArray after = StartupFiles::ValidFile(1);
        bytes += after.mid(StartupFiles::BomLength(after));
        // "/F" alone leaves the window hidden (see showAtStart), so ShowAtStart being true below
        // comes from the bad line.
        MainFormFixture fixture({QStringLiteral("/F")}, bytes, true);
        TMainForm& form = fixture.Create();
        QCOMPARE(fixture.errors,
                 QStringList{QStringLiteral("'no date' is not a valid date and time.")});
        QCOMPARE(UI(form).AlertList()->Count(), 2);
        // NextID 2 counts only the two alerts before the bad line; the bad line's ID 7 and the
        // alert after it are not read.
        QCOMPARE(UI(form).AlertList()->NextID(), 2);
        QCOMPARE(UI(form).cxAlarmView()->model()->rowCount(), 2);
        QVERIFY(form.ShowAtStart());
        QCOMPARE(form.windowTitle(), QStringLiteral("Corvane [v2.0.0 build 2]"));
        QVERIFY(UI(form).Timer1()->isActive());
    }

    // An autostart entry that cannot be read is reported once the list exists; start-up goes on.
    void unreadableAutostartIsReportedAndStartUpGoesOn() {
        MainFormFixture fixture({}, StartupFiles::ValidFile(1), true);
        // The failing read makes the error below and leaves the box clear, while the alert still
        // loads.
        fixture.autostart.readFails = true;
        TMainForm& form = fixture.Create();
        QCOMPARE(fixture.errors, QStringList{QStringLiteral("Invalid data type for 'Corvane'")});
        QVERIFY(!UI(form).cbxAutostart()->isChecked());
        QCOMPARE(UI(form).AlertList()->Count(), 1);
        QVERIFY(!form.ShowAtStart());
    }

    void autostartBoxMirrorsTheEntry() {
        MainFormFixture fixture;
        fixture.autostart.command = fixture::ExecutablePath();
        // Each Create builds a fresh window from the same fixture, so the box follows the entry as
        // it is at that moment.
        QVERIFY(UI(fixture.Create()).cbxAutostart()->isChecked());
        fixture.autostart.command.clear();
        QVERIFY(!UI(fixture.Create()).cbxAutostart()->isChecked());
    }

    // Centred in the work area the first time; back where it was on every later showing.
    void firstShowingCentresLaterOnesKeepThePlace() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        form.ToggleMainWindow();
        QVERIFY(form.isVisible());
        const QRect work = form.screen()->availableGeometry();
        const QPoint offset = form.frameGeometry().center() - work.center();
        // A total of at most two pixels off the work area's centre is accepted.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
        // Moved after the first showing; the two toggles below must bring it back here, not centre
        // it again.
        form.move(17, 23);
        const QPoint moved = form.pos();
        form.ToggleMainWindow();
        QVERIFY(!form.isVisible());
        form.ToggleMainWindow();
        QVERIFY(form.isVisible());
        QCOMPARE(form.pos(), moved);
    }

    // Only a double-click toggles; the single click that comes before it does nothing.
    void trayDoubleClickToggles() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        // A double-click begins with a single click, which must not toggle on its own.
        Q_EMIT UI(form).TrayIcom()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!form.isVisible());
        Q_EMIT UI(form).TrayIcom()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(form.isVisible());
        Q_EMIT UI(form).TrayIcom()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(form.isVisible());
        Q_EMIT UI(form).TrayIcom()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!form.isVisible());
        QVERIFY(!UI(form).TrayIcom()->icon().isNull());
    }

    void closingHidesAndSavesNothing() {
        MainFormFixture fixture({QStringLiteral("/f")}, StartupFiles::ValidFile(1), true);
        TMainForm& form = fixture.Create();
        UI(form).Book()->Delete(0);
        form.ToggleMainWindow();
        // close() returns false because the close is refused: the window only hides, and the
        // program does not end.
        QVERIFY(!form.close());
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Ended());
        QCOMPARE(UI(form).AlertList()->Count(), 0);
        QFile file(fixture.DataFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file still holds the deleted alert, since closing saves nothing.
        QCOMPARE(file.readAll(), StartupFiles::ValidFile(1));
    }

    void windowCannotGetSmallerThanTheMinimum() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        form.ToggleMainWindow();
        form.resize(100, 100);
        // Asking for 100 by 100 gives the minimum, 447 by 300, measured on the frame geometry.
        QCOMPARE(form.frameGeometry().size(), QSize(447, 300));
        form.resize(600, 400);
        QCOMPARE(form.size(), QSize(600, 400));
    }

    void appDirAndVersion() {
        const QString dir = GetAppDir();
        // The trailing slash lets a file name be appended directly, as the data file's path is
        // here.
        QVERIFY(dir.endsWith(u'/'));
        QCOMPARE(QFileInfo(dir + QStringLiteral("alert.data")).absolutePath(),
                 QCoreApplication::applicationDirPath());
        QCOMPARE(GetAppVersion(), QStringLiteral("v2.0.0 build 2"));
    }
};

// QTEST_MAIN builds QTest's standard application object, not the program's TApplication.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
