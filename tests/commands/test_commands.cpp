// The main window's commands over a main window with fake services: adding, editing and
// deleting through the grid's focused row, loading and saving, and the stay-on-top band around
// the alert dialog.

#include "DialogDriver.h"
#include "Fakes.h"
#include "TestConstants.h"
#include "core/Errors.h"
#include "gui/widgets/AlertPopup.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimeEdit>
#include <QWindow>
#include <set>

namespace {
constexpr TDateTime Noon = fixture::Now;

bool OnTop(const QWidget& window) {
    const bool widget = window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (const QWindow* native = window.windowHandle())
        return widget && native->flags().testFlag(Qt::WindowStaysOnTopHint);
    return widget;
}

void Confirm(TNewAlertFrm& dialog, const QString& minutes, const QString& subject) {
    QTest::keyClicks(dialog.teTimer, minutes);
    QTest::keyClicks(dialog.teMessage, subject);
    QTest::keyClick(dialog.teMessage, Qt::Key_Return);
}

// Adds an alert with that subject through the add command, due that many minutes from now.
void AddThroughDialog(TMainForm& form, const QString& subject, int minutes = 10) {
    WhenDialogOpens(
        [=](TNewAlertFrm& dialog) { Confirm(dialog, QString::number(minutes), subject); });
    form.aAddTimerExecute();
}

// The alerts as "ID subject", in list order.
QStringList Alerts(const TAlertList& list) {
    QStringList alerts;
    for (int i = 0; i < list.Count(); ++i)
        alerts << QString::number(list.Alerts(i)->ID()) + u' ' + list.Alerts(i)->Temat();
    return alerts;
}

// The grid's rows as shown: "ID subject", in view order.
QStringList Rows(const TMainForm& form) {
    QStringList rows;
    const QAbstractItemModel* model = UI(form).cxAlarmView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, TAlertDataSource::ColumnID).data().toString() + u' ' +
                    model->index(row, TAlertDataSource::ColumnSubject).data().toString();
    return rows;
}

// Focuses the grid row that shows that subject, as a click on it would.
void FocusRow(TMainForm& form, const QString& subject) {
    const QAbstractItemModel* model = UI(form).cxAlarmView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, TAlertDataSource::ColumnSubject).data().toString() == subject) {
            UI(form).cxAlarmView()->selectionModel()->setCurrentIndex(
                model->index(row, TAlertDataSource::ColumnSubject),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row shows ") + subject));
}

QStringList Subjects(const TAlertList& list) {
    QStringList subjects;
    for (int i = 0; i < list.Count(); ++i)
        subjects << list.Alerts(i)->Temat();
    return subjects;
}

bool IDsUnique(const TAlertList& list) {
    std::set<int> IDs;
    for (int i = 0; i < list.Count(); ++i)
        if (!IDs.insert(list.Alerts(i)->ID()).second)
            return false;
    return list.Count() == 0 || *IDs.rbegin() < list.NextID();
}
} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QVERIFY(!NewAlertFrm); }

    // After an empty start the first two alerts added get IDs 1 and 2, at the end of the list.
    void addAfterEmptyStart() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("later"), 30);
        AddThroughDialog(form, QStringLiteral("sooner"), 5);
        QCOMPARE(Alerts(*UI(form).AlertList()),
                 (QStringList{QStringLiteral("1 later"), QStringLiteral("2 sooner")}));
        QCOMPARE(UI(form).AlertList()->Alerts(1)->AlarmDateTimie(), Noon + 5 / 1440.0);
        QCOMPARE(UI(form).AlertList()->NextID(), 3);
    }

    // An add that is cancelled or ends in an error adds nothing and keeps NextID, so the next
    // alert gets the ID the dropped one would have had. Either way the main window is back in
    // the stay-on-top band afterwards, and out of it exactly while the dialog is open.
    void addNotConfirmed_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("error");
        const QString invalid = QStringLiteral("'' is not a valid integer value");
        QTest::newRow("cancel, hidden") << false << QString();
        QTest::newRow("cancel, shown") << true << QString();
        QTest::newRow("error, hidden") << false << invalid;
        QTest::newRow("error, shown") << true << invalid;
    }
    void addNotConfirmed() {
        QFETCH(bool, shown);
        QFETCH(QString, error);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("kept"));
        if (shown) {
            form.ToggleMainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
        }
        QVERIFY(OnTop(form));
        bool visibleThroughout = true;
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            QVERIFY(!OnTop(form));
            visibleThroughout = form.isVisible() == shown;
            QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            if (error.isEmpty()) {
                QTest::keyClicks(dialog.teTimer, QStringLiteral("5"));
                QTest::keyClick(dialog.teTimer, Qt::Key_Escape);
            } else {
                QTest::keyClicks(dialog.teMessage, QStringLiteral("no minutes"));
                QTest::keyClick(dialog.teMessage, Qt::Key_Return);
            }
        });
        // The command's error stops at the command: it shows the error box, and nothing leaves.
        form.aAddTimerExecute();
        QCOMPARE(fixture.errors,
                 error.isEmpty() ? QStringList() : QStringList{ErrorBoxText(error)});
        QVERIFY(visibleThroughout);
        QCOMPARE(form.isVisible(), shown);
        QVERIFY(OnTop(form));
        QCOMPARE(Alerts(*UI(form).AlertList()), QStringList{QStringLiteral("1 kept")});
        QCOMPARE(UI(form).AlertList()->NextID(), 2);
        AddThroughDialog(form, QStringLiteral("next"));
        QCOMPARE(UI(form).AlertList()->Alerts(1)->ID(), 2);
    }

    // Delete and edit act on the alert of the focused row, however the grid is sorted.
    void deleteAndEditActOnTheFocusedRow_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("unsorted") << -1 << Qt::AscendingOrder << QStringLiteral("b");
        QTest::newRow("by subject, descending")
            << int(TAlertDataSource::ColumnSubject) << Qt::DescendingOrder << QStringLiteral("c");
        QTest::newRow("by time") << int(TAlertDataSource::ColumnAlarmTime) << Qt::AscendingOrder
                                 << QStringLiteral("a");
        QTest::newRow("by time, descending")
            << int(TAlertDataSource::ColumnAlarmTime) << Qt::DescendingOrder << QStringLiteral("b");
    }
    void deleteAndEditActOnTheFocusedRow() {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, chosen);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"), 30);
        AddThroughDialog(form, QStringLiteral("b"), 10);
        AddThroughDialog(form, QStringLiteral("c"), 20);
        UI(form).cxAlarmView()->sortByColumn(column, order);

        FocusRow(form, chosen);
        WhenDialogOpens([](TNewAlertFrm& dialog) {
            QTest::keyClicks(dialog.teHour, QStringLiteral("1815"));
            QTest::keyClicks(dialog.teHourMessage, QStringLiteral("!"));
            QTest::keyClick(dialog.teHour, Qt::Key_Return);
        });
        form.aEditAlertExecute();
        QStringList expected{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        const qsizetype position = expected.indexOf(chosen);
        expected[position] += u'!';
        QCOMPARE(Subjects(*UI(form).AlertList()), expected);
        QCOMPARE(UI(form).AlertList()->Alerts(int(position))->ID(), int(position) + 1);
        QCOMPARE(UI(form).AlertList()->Alerts(int(position))->AlarmDateTimie(),
                 fixture::Day + (18 * 60 + 15) / 1440.0);

        FocusRow(form, chosen + u'!');
        form.aDeleteExecute();
        expected.removeAt(position);
        QCOMPARE(Subjects(*UI(form).AlertList()), expected);
        QCOMPARE(Rows(form).size(), 2);
    }

    // With no row selected, or a focused row whose alert has gone from the list, edit and delete
    // do nothing: in particular they never fall back to the first alert.
    void nothingSelectedDoesNothing_data() {
        QTest::addColumn<bool>("removeFocusedAlert");
        QTest::newRow("no row selected") << false;
        QTest::newRow("focused alert gone") << true;
    }
    void nothingSelectedDoesNothing() {
        QFETCH(bool, removeFocusedAlert);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        form.aDeleteExecute();
        form.aEditAlertExecute();
        AddThroughDialog(form, QStringLiteral("a"));
        AddThroughDialog(form, QStringLiteral("b"));
        AddThroughDialog(form, QStringLiteral("c"));
        if (removeFocusedAlert) {
            FocusRow(form, QStringLiteral("c"));
            UI(form).ListBehindTheGrid().Delete(2); // the grid has not re-read yet
        }
        form.aDeleteExecute();
        form.aEditAlertExecute(); // a dialog would be left open and fail the test
        QStringList expected{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        if (removeFocusedAlert)
            expected.removeLast();
        QCOMPARE(Subjects(*UI(form).AlertList()), expected);
    }

    // An alert deleted (by its alert window, say) while its edit dialog is open: the edit is
    // dropped and nothing is written into the freed alert. An alert deleted before it in the list
    // does not stop its edit.
    void alertDeletedWhileBeingEdited_data() {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("the edited alert")
            << 1 << QStringList{QStringLiteral("a"), QStringLiteral("c")};
        QTest::newRow("an alert before it")
            << 0 << QStringList{QStringLiteral("edited"), QStringLiteral("c")};
    }
    void alertDeletedWhileBeingEdited() {
        QFETCH(int, deleted);
        QFETCH(QStringList, subjects);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"));
        AddThroughDialog(form, QStringLiteral("b"));
        AddThroughDialog(form, QStringLiteral("c"));
        FocusRow(form, QStringLiteral("b"));
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            UI(form).Book()->Delete(deleted);
            dialog.teHourMessage->setText(QStringLiteral("edited"));
            QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        });
        form.aEditAlertExecute();
        QCOMPARE(Subjects(*UI(form).AlertList()), subjects);
        QVERIFY(OnTop(form));
    }

    // An add or edit request while the dialog is open brings that dialog forward; no second
    // dialog opens, and the main window stays out of the stay-on-top band until it closes.
    void requestWhileDialogOpen() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"));
        FocusRow(form, QStringLiteral("a"));
        int dialogs = -1;
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            form.aAddClockExecute();
            form.aEditAlertExecute();
            form.aAddTimerExecute();
            QCOMPARE(NewAlertFrm, &dialog);
            dialogs = 0;
            for (QWidget* window : QApplication::topLevelWidgets())
                dialogs += qobject_cast<TNewAlertFrm*>(window) && window->isVisible() ? 1 : 0;
            QVERIFY(!OnTop(form));
            Confirm(dialog, QStringLiteral("1"), QStringLiteral("b"));
        });
        form.aAddTimerExecute();
        QCOMPARE(dialogs, 1);
        QVERIFY(OnTop(form));
        QCOMPARE(Alerts(*UI(form).AlertList()),
                 (QStringList{QStringLiteral("1 a"), QStringLiteral("2 b")}));
    }

    // While the dialog is open, an alert that falls due still pops up and its delete button,
    // pressed through the window system, deletes it: the dialog holds only the main window.
    void alertWindowsWorkWhileDialogOpen() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        form.show();
        AddThroughDialog(form, QStringLiteral("due"), 0);
        fixture.SetNow(Noon + MinutesToTime(1));
        bool deleted = false;
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            form.Timer1Timer();
            QCOMPARE(UI(form).AlertWndManager()->Count(), 1);
            TAlertPopup* popup = UI(form).AlertWndManager()->Items(0)->Popup();
            QVERIFY(popup && QTest::qWaitForWindowExposed(popup));
            const QAbstractButton* button = popup->WindowButton(0);
            QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {},
                              button->mapTo(popup, button->rect().center()));
            deleted = UI(form).AlertList()->Count() == 0;
            dialog.reject();
        });
        form.aAddTimerExecute();
        QVERIFY(deleted);
    }

    // Ctrl+L appends the file's alerts. Into an empty list they keep the file's numbering; into
    // a list that holds alerts they get fresh IDs, so IDs stay unique however often the file is
    // loaded, and delete still removes the row the user chose.
    void loadKeepsIDsUnique() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"));
        AddThroughDialog(form, QStringLiteral("b"));
        form.aSaveExecute();
        TMainForm& restarted = fixture.Create();
        QCOMPARE(Alerts(*UI(restarted).AlertList()),
                 (QStringList{QStringLiteral("0 a"), QStringLiteral("1 b")}));
        QCOMPARE(UI(restarted).AlertList()->NextID(), 2);

        UI(restarted).aLoad()->trigger();
        UI(restarted).aLoad()->trigger();
        QCOMPARE(Subjects(*UI(restarted).AlertList()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                              QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(IDsUnique(*UI(restarted).AlertList()));
        QCOMPARE(Rows(restarted).size(), 6);

        UI(restarted).cxAlarmView()->sortByColumn(TAlertDataSource::ColumnID, Qt::DescendingOrder);
        const int chosenID = UI(restarted).AlertList()->Alerts(2)->ID();
        const QAbstractItemModel* model = UI(restarted).cxAlarmView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TAlertDataSource::ColumnID).data().toInt() == chosenID)
                UI(restarted).cxAlarmView()->selectRow(row);
        UI(restarted).aDelete()->trigger();
        QCOMPARE(UI(restarted).AlertList()->Count(), 5);
        QCOMPARE(IndexOfAlertID(*UI(restarted).AlertList(), chosenID), 0);
        QVERIFY(UI(restarted).AlertList()->Alerts(0)->ID() != chosenID);
    }

    // A load that stops at a bad line has appended the alerts before it; they get fresh IDs too.
    void loadStoppedByABadLineKeepsIDsUnique() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"));
        AddThroughDialog(form, QStringLiteral("b"));
        form.aSaveExecute();
        QFile file(fixture.DataFilePath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("3;no date;c\r\n");
        file.close();
        form.aLoadExecute();
        QCOMPARE(fixture.errors.size(), 1);
        QCOMPARE(UI(form).AlertList()->Count(), 4);
        QVERIFY(IDsUnique(*UI(form).AlertList()));
    }

    // Ctrl+S writes the list and changes nothing on screen; a missing file loads nothing.
    void saveChangesNothingOnScreen() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        form.aLoadExecute();
        QCOMPARE(UI(form).AlertList()->Count(), 0);
        AddThroughDialog(form, QStringLiteral("a"));
        AddThroughDialog(form, QStringLiteral("b"));
        UI(form).cxAlarmView()->sortByColumn(TAlertDataSource::ColumnSubject, Qt::DescendingOrder);
        FocusRow(form, QStringLiteral("a"));
        const QStringList before = Rows(form);
        const QModelIndex focused = UI(form).cxAlarmView()->currentIndex();
        int resets = 0;
        connect(UI(form).AlertDataSource(), &QAbstractItemModel::modelReset, this,
                [&resets] { ++resets; });

        UI(form).aSave()->trigger();
        QCOMPARE(resets, 0);
        QCOMPARE(Rows(form), before);
        QCOMPARE(UI(form).cxAlarmView()->currentIndex(), focused);
        TAlertList saved;
        saved.LoadFromFile(fixture.DataFilePath());
        QCOMPARE(Subjects(saved), Subjects(*UI(form).AlertList()));
    }

    // A command started from its action that fails stops at the command boundary: one error
    // box, no exception through the action's signal, the list and the data file as they were,
    // and the program still running.
    void failingCommandShowsTheBoxAndKeepsTheState_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("quit") << QStringLiteral("quit");
        QTest::newRow("add") << QStringLiteral("add");
        QTest::newRow("load") << QStringLiteral("load");
    }
    void failingCommandShowsTheBoxAndKeepsTheState() {
        QFETCH(QString, command);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"));
        AddThroughDialog(form, QStringLiteral("b"));
        // The adds' automatic save is done before the file is made to fail.
        QTRY_VERIFY_WITH_TIMEOUT(!UI(form).SavePending(), 30000);
        QVERIFY(QFile::remove(fixture.DataFilePath()));
        // A quit whose save failed asks whether to quit without saving: No.
        fixture.confirmAnswers = {true, false};
        const QStringList before = Alerts(*UI(form).AlertList());
        QAction* action = nullptr;
        if (command == QStringLiteral("save") || command == QStringLiteral("quit")) {
            // A folder where the data file should be: the save fails.
            QVERIFY(QDir().mkdir(fixture.DataFilePath()));
            action = command == QStringLiteral("save") ? UI(form).aSave() : UI(form).aTerminate();
        } else if (command == QStringLiteral("load")) {
            // A data file whose first line is bad: nothing is appended.
            QFile file(fixture.DataFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("3;no date;c\r\n");
            file.close();
            action = UI(form).aLoad();
        } else {
            // Minutes left empty: the dialog's value cannot be converted.
            WhenDialogOpens([](TNewAlertFrm& dialog) {
                QTest::keyClicks(dialog.teMessage, QStringLiteral("no minutes"));
                QTest::keyClick(dialog.teMessage, Qt::Key_Return);
            });
            action = UI(form).aAddTimer();
        }
        action->trigger();
        QCOMPARE(fixture.errors.size(), 1);
        QCOMPARE(Alerts(*UI(form).AlertList()), before);
        QVERIFY(UI(form).HasWorkingState());
        QVERIFY(!form.Ended());
        QVERIFY(!NewAlertFrm);
    }

    // Once the quit sequence has released the list, a command that still arrives does nothing:
    // no dialog, no file written.
    void commandsAfterQuitDoNothing() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddThroughDialog(form, QStringLiteral("a"));
        FocusRow(form, QStringLiteral("a"));
        form.aTerminateExecute();
        QVERIFY(!UI(form).AlertList());
        QVERIFY(QFile::remove(fixture.DataFilePath()));
        bool dialogOpened = false;
        QTimer::singleShot(0, [&] {
            dialogOpened = NewAlertFrm != nullptr;
            if (NewAlertFrm)
                NewAlertFrm->reject();
        });
        form.aAddTimerExecute();
        form.aAddClockExecute();
        form.aEditAlertExecute();
        form.aDeleteExecute();
        form.aLoadExecute();
        form.aSaveExecute();
        QCoreApplication::processEvents();
        QVERIFY(!dialogOpened);
        QVERIFY(!QFile::exists(fixture.DataFilePath()));
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
