// The autostart box of the main window: start-up shows the entry, only a confirmed quit applies
// the box, and a broken entry or a refused write leaves a working program.

#include "DesktopFileValidate.h"
#include "Fakes.h"
#include "TestConstants.h"
#include "core/Errors.h"
#include "gui/Boxes.h"
#include "platform/Backends.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Runs a handler as the application object does: an error leaving it shows the error box.
void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        Boxes::ShowError(error.Message());
    }
}

// A data file with one alert, so that a test sees whether start-up loaded it.
void WriteOneAlert(const QString& path) {
    TAlertList list;
    auto alert = std::make_unique<TAlert>(list.NextID());
    alert->SetTemat(QStringLiteral("call Ann"));
    alert->SetAlarmDateTimie(fixture::Day + 0.75);
    list.Add(std::move(alert));
    list.SaveToFile(path);
}

// The working state that start-up builds, all there and wired up.
void VerifyStartedUp(TMainForm& form) {
    QVERIFY(UI(form).RegOperation());
    QVERIFY(UI(form).AlertList());
    QVERIFY(UI(form).AlertDataSource());
    QCOMPARE(UI(form).cxAlarmViewSorting()->sourceModel(), UI(form).AlertDataSource());
    QVERIFY(UI(form).Timer1()->isActive());
    QCOMPARE(form.windowTitle(), QStringLiteral("Corvane [v2.0.0 build 2]"));
}

// The messages end in a quote, below the full stop: the box adds none.
const QString InvalidDataTypeBox = QStringLiteral("Invalid data type for 'Corvane'");
const QString FailedToSetDataBox = QStringLiteral("Failed to set data for 'Corvane'");

} // namespace

class TestAutostartWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boxMirrorsTheEntry_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("no entry") << QString() << false;
        QTest::newRow("this program") << fixture::ExecutablePath() << true;
        QTest::newRow("another copy") << QStringLiteral("/home/ann/old/corvane") << true;
    }
    void boxMirrorsTheEntry() {
        QFETCH(QString, command);
        QFETCH(bool, ticked);
        MainFormFixture fixture;
        fixture.autostart.command = command;
        TMainForm& form = fixture.Create();
        QCOMPARE(UI(form).cbxAutostart()->isChecked(), ticked);
        QCOMPARE(fixture.autostart.command, command);
        QVERIFY(fixture.errors.isEmpty());
    }

    // Only a quit answered Yes applies the box: ticked writes this program's path over whatever
    // was there, cleared removes the entry; the list is saved first.
    void quitAppliesTheBox_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("after");
        const QString self = fixture::ExecutablePath();
        const QString other = QStringLiteral("/home/ann/old/corvane");
        QTest::newRow("ticked, no entry") << QString() << true << true << self;
        QTest::newRow("ticked, another copy") << other << true << true << self;
        QTest::newRow("cleared, entry") << self << false << true << QString();
        QTest::newRow("cleared, no entry") << QString() << false << true << QString();
        QTest::newRow("ticked, answered No") << QString() << true << false << QString();
        QTest::newRow("cleared, answered No") << other << false << false << other;
    }
    void quitAppliesTheBox() {
        QFETCH(QString, before);
        QFETCH(bool, tick);
        QFETCH(bool, yes);
        QFETCH(QString, after);
        MainFormFixture fixture;
        fixture.autostart.command = before;
        fixture.confirmAnswers = {yes};
        TMainForm& form = fixture.Create();
        UI(form).cbxAutostart()->setChecked(tick);
        QCOMPARE(fixture.autostart.command, before); // the box alone changes nothing

        RunHandler([&] { form.aTerminateExecute(); });
        QVERIFY(fixture.errors.isEmpty());
        QCOMPARE(fixture.autostart.command, after);
        QCOMPARE(QFileInfo::exists(fixture.DataFilePath()), yes);
        QCOMPARE(!UI(form).AlertList(), yes);
    }

    void endOfSessionLeavesAutostart_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("no entry, box ticked") << QString();
        QTest::newRow("entry, box cleared") << fixture::ExecutablePath();
    }
    void endOfSessionLeavesAutostart() {
        QFETCH(QString, before);
        MainFormFixture fixture;
        fixture.autostart.command = before;
        TMainForm& form = fixture.Create();
        UI(form).cbxAutostart()->setChecked(before.isEmpty());

        QVERIFY(form.WMQueryEndSession());
        QVERIFY(QFileInfo::exists(fixture.DataFilePath()));
        QCOMPARE(fixture.autostart.command, before);
    }

    // An entry that cannot be read: one error box, the box clear, and start-up goes on to the
    // end. The timer runs all along, also while the box is open, and finds the list there.
    void unreadableEntryAtStart() {
        MainFormFixture fixture;
        fixture.autostart.readFails = true;
        WriteOneAlert(fixture.DataFilePath());
        int ticksInBox = 0;
        fixture.whileErrorBoxOpen = [&ticksInBox] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TMainForm*>(window)) {
                    form->Timer1Timer();
                    ++ticksInBox;
                }
        };
        TMainForm& form = fixture.Create();
        QCOMPARE(fixture.errors, QStringList{InvalidDataTypeBox});
        QCOMPARE(ticksInBox, 1);
        QVERIFY(!UI(form).cbxAutostart()->isChecked());
        VerifyStartedUp(form);
        QVERIFY(fixture.hook.installed);
        QCOMPARE(UI(form).AlertList()->Count(), 1);
        QCOMPARE(UI(form).cxAlarmView()->model()->rowCount(), 1);

        // the program works on: a quit with the box cleared removes the broken entry
        fixture.autostart.readFails = false;
        fixture.autostart.command = QStringLiteral("/broken");
        RunHandler([&] { form.aTerminateExecute(); });
        QCOMPARE(fixture.errors.size(), 1);
        QCOMPARE(fixture.autostart.command, QString());
    }

    // A refused write at quit: the list is saved, the error shows, nothing is released, and the
    // next quit can still succeed.
    void refusedWriteAtQuitKeepsRunning() {
        MainFormFixture fixture;
        fixture.autostart.writeFails = true;
        WriteOneAlert(fixture.DataFilePath());
        TMainForm& form = fixture.Create();
        QVERIFY(QFile::remove(fixture.DataFilePath()));
        UI(form).cbxAutostart()->setChecked(true);

        RunHandler([&] { form.aTerminateExecute(); });
        QCOMPARE(fixture.errors, QStringList{FailedToSetDataBox});
        QVERIFY(QFileInfo::exists(fixture.DataFilePath()));
        VerifyStartedUp(form);
        QCOMPARE(UI(form).AlertList()->Count(), 1);
        QVERIFY(fixture.hook.installed);
        QCOMPARE(fixture.hook.removals, 0);
        QVERIFY(UI(form).aTerminate()->isEnabled());

        fixture.autostart.writeFails = false;
        RunHandler([&] { form.aTerminateExecute(); });
        QCOMPARE(fixture.errors.size(), 1);
        QCOMPARE(fixture.autostart.command, fixture::ExecutablePath());
        QVERIFY(!UI(form).AlertList());
    }

    // The whole way with this desktop's real store and this executable.
    void realEntryFollowsTheBox() {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString entry = config.filePath(QStringLiteral("autostart/Corvane.desktop"));
        MainFormFixture fixture;
        fixture.makeAutostartStore = [] {
            return platform::CreateAutostartStore();
        };
        fixture.executablePath = QCoreApplication::applicationFilePath();

        TMainForm* form = &fixture.Create();
        QVERIFY(!UI(*form).cbxAutostart()->isChecked());
        UI(*form).cbxAutostart()->setChecked(true);
        QVERIFY(!QFileInfo::exists(entry));
        RunHandler([&] { form->aTerminateExecute(); });
        QVERIFY(fixture.errors.isEmpty());
        const QString verdict = DesktopFileValidate(entry);
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
        QCOMPARE(platform::CreateAutostartStore()->Read(), QCoreApplication::applicationFilePath());

        form = &fixture.Create();
        QVERIFY(UI(*form).cbxAutostart()->isChecked());
        UI(*form).cbxAutostart()->setChecked(false);
        RunHandler([&] { form->aTerminateExecute(); });
        QVERIFY(!QFileInfo::exists(entry));

        // a folder in place of the entry: reported, and the program still starts up
        QVERIFY(QDir().mkpath(entry));
        form = &fixture.Create();
        QCOMPARE(fixture.errors, QStringList{InvalidDataTypeBox});
        QVERIFY(!UI(*form).cbxAutostart()->isChecked());
        VerifyStartedUp(*form);
    }
};

QTEST_MAIN(TestAutostartWindow)
#include "test_autostart_window.moc"
