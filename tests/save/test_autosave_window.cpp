// The main window saves every change to the list by itself, whichever way it was made, to the
// bytes a save of the list gives; the load at start-up writes nothing.

#include "../startup/StartupFiles.h"
#include "Fakes.h"
#include "MainFormAccess.h"
#include "TestConstants.h"

#include "core/DateTime.h"
#include "gui/Application.h"

#include <QAction>
#include <QFile>
#include <QTest>

namespace {
enum class Change { Add, Edit, Delete, TimeShift, Postpone, DeleteShown, Load };

// The bytes a save of the window's list gives, made by the store itself.
QByteArray ExpectedBytes(const TMainForm& form) {
    return StartupFiles::SavedBytesOfCopy(*UI(form).AlertList());
}

// The data file with LF line ends: it loads like the program's own, which a save would change.
QByteArray FileOfThree() {
    return StartupFiles::ValidFile(3).replace("\r\n", "\n");
}
} // namespace

Q_DECLARE_METATYPE(Change)

class TestAutoSaveWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyChangeIsSaved_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("add") << Change::Add;
        QTest::newRow("edit") << Change::Edit;
        QTest::newRow("delete") << Change::Delete;
        QTest::newRow("time shift") << Change::TimeShift;
        QTest::newRow("postpone from an alert window") << Change::Postpone;
        QTest::newRow("delete from an alert window") << Change::DeleteShown;
        QTest::newRow("load (Ctrl+L) appends the file's alerts") << Change::Load;
    }
    void everyChangeIsSaved() {
        QFETCH(Change, change);
        MainFormFixture fixture({}, FileOfThree(), true);
        TMainForm& form = fixture.Create();
        QVERIFY(!UI(form).SavePending());
        TAlertBook& book = *UI(form).Book();
        const qint64 serial = book.Alert(1).Serial();
        switch (change) {
        case Change::Add: {
            auto alert = std::make_unique<TAlert>(book.NextID());
            alert->SetTemat(QStringLiteral("Added"));
            alert->SetAlarmDateTimie(fixture::Now + 1);
            book.Add(std::move(alert));
            break;
        }
        case Change::Edit:
            QVERIFY(book.Edit(serial, fixture::Now + 2, QStringLiteral("Edited")));
            break;
        case Change::Delete:
            book.Delete(0);
            break;
        case Change::TimeShift:
            QVERIFY(book.TimeShift(book.Alert(2).ID(), -10));
            break;
        case Change::Postpone:
            QVERIFY(book.Postpone(serial));
            break;
        case Change::DeleteShown:
            QVERIFY(book.DeleteShown(serial));
            break;
        case Change::Load:
            UI(form).aLoad()->trigger();
            QCOMPARE(book.Count(), 6);
            break;
        }
        QVERIFY(UI(form).SavePending());
        const QByteArray expected = ExpectedBytes(form);
        QTRY_COMPARE_WITH_TIMEOUT(StartupFiles::ReadFile(fixture.DataFilePath()), expected, 30000);
        QTRY_VERIFY(!UI(form).SavePending());
        QVERIFY(fixture.errors.isEmpty());
    }

    // The load at start-up, even one that stops at a bad line, leaves nothing to save.
    void startUpLoadWritesNothing_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("clean") << FileOfThree();
        QTest::newRow("stops at a bad line") << FileOfThree() + "3;no date;broken\n";
    }
    void startUpLoadWritesNothing() {
        QFETCH(QByteArray, file);
        MainFormFixture fixture({}, file, true);
        TMainForm& form = fixture.Create();
        QCOMPARE(UI(form).AlertList()->Count(), 3);
        QVERIFY(!UI(form).SavePending());
        QCOMPARE(StartupFiles::ReadFile(fixture.DataFilePath()), file);
    }
};

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    TestAutoSaveWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_autosave_window.moc"
