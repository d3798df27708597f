// The main window as the user sees it, built with fake services on the offscreen platform.

#include "Fakes.h"
#include "gui/widgets/GridDelegate.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/ImageList.h"
#include "gui/widgets/TimeShiftDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// Three alerts as the data file holds them today; the loader numbers them 0, 1, 2.
const QByteArray ThreeAlerts = "0;05/03/2099 14:30:00;Dentist\r\n"
                               "1;05/03/2099 09:05:00;zoo tickets\r\n"
                               "2;06/03/2099 17:45:00;bank transfer\r\n";

// Renders the rich text through QTextDocument, whose plain text turns line and paragraph
// separators into newlines, then drops empty lines. For example, "<B>a</B><br>b" gives {"a", "b"}.
QStringList PlainLines(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// Shows the window and waits until it is laid out at the given size.
void ShowAt(TMainForm& form, QSize size) {
    // The resize comes after show, so the window is laid out at the requested size; processEvents
    // lets pending layout and resize events run before the caller measures anything.
    form.show();
    form.resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
}

// Looks the alert up by ID through the book's index rather than by row, so it reads the data
// behind a grid row however the view is sorted.
QString SubjectOfAlert(TMainForm& form, int id) {
    return UI(form).AlertList()->Alerts(UI(form).Book()->IndexOfAlertID(id))->Temat();
}

// Scans column 2, the subject, of the view's model. It returns the first matching cell, or an
// invalid index when no row shows the subject.
QModelIndex ViewRowOfSubject(TMainForm& form, const QString& subject) {
    QAbstractItemModel* model = UI(form).cxAlarmView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 2).data().toString() == subject)
            return model->index(row, 2);
    return {};
}

// Clicks the centre of the subject cell, selecting that row as a user would; the check fails if
// the subject is not shown.
void Focus(TMainForm& form, const QString& subject) {
    const QModelIndex cell = ViewRowOfSubject(form, subject);
    QVERIFY(cell.isValid());
    QTest::mouseClick(UI(form).cxAlarmView()->viewport(), Qt::LeftButton, {},
                      UI(form).cxAlarmView()->visualRect(cell).center());
}
} // namespace

// Each test builds a fresh form from its own MainFormFixture, so the grid's sorting, focus and
// data never carry over from one test to the next.
class TestFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tab order differs from the sheet numbering: sheet 4 is shown third and sheet 3 last.
    // Only the first and last tabs have captions; the middle two show only an icon.
    void pagesAndTabs() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        QTabWidget* pages = UI(form).cxPageControl1();
        QCOMPARE(pages->count(), 4);
        QCOMPARE(pages->tabPosition(), QTabWidget::South);
        QCOMPARE(pages->currentWidget(), UI(form).cxTabSheet(1));
        const QList<QWidget*> order{UI(form).cxTabSheet(1), UI(form).cxTabSheet(2),
                                    UI(form).cxTabSheet(4), UI(form).cxTabSheet(3)};
        const QStringList captions{QStringLiteral("Alert list"), QString(), QString(),
                                   QStringLiteral("About")};
        const QList<bool> images{true, true, true, false};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pages->widget(i), order[i]);
            QCOMPARE(pages->tabText(i), captions[i]);
            QCOMPARE(!pages->tabIcon(i).isNull(), images[i]);
        }
        QVERIFY(UI(form).cxTabSheet(1)->isAncestorOf(UI(form).cxAlarmView()));
        QVERIFY(UI(form).cxTabSheet(2)->isAncestorOf(UI(form).HTMLabel2()));
        QCOMPARE(UI(form).GroupBox1()->title(), QStringLiteral("Keyboard shortcuts"));
        QVERIFY(UI(form).cxTabSheet(4)->isAncestorOf(UI(form).cbxAutostart()));
        QCOMPARE(UI(form).cbxAutostart()->text(), QStringLiteral("Enable autostart"));
        QVERIFY(UI(form).cxTabSheet(3)->isAncestorOf(UI(form).HTMLabel1()));
    }

    // Every picture is in the resources and renders, at normal and at double scale.
    void imageListHoldsEightPictures() {
        // Each slot is rendered at 16 and 32 px and must come out at exactly that width, so a
        // missing or unloadable resource fails here.
        for (int slot = 0; slot < ImageListCount; ++slot)
            for (const int size : {16, 32}) {
                const QImage image = cxImageList1(slot).pixmap(size).toImage();
                QVERIFY2(!image.isNull() && image.width() == size,
                         qPrintable(QStringLiteral("slot %1 at %2").arg(slot).arg(size)));
            }
        // Indices just outside 0 to ImageListCount - 1 give a null icon instead of a picture.
        QVERIFY(cxImageList1(-1).isNull());
        QVERIFY(cxImageList1(ImageListCount).isNull());
        QVERIFY(!TrayIconImage().pixmap(16).isNull());
        QVERIFY(!ApplicationIconImage().pixmap(64).isNull());
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        QVERIFY(!UI(form).TrayIcom()->icon().isNull());
        QVERIFY(!UI(form).aDelete()->icon().isNull());
    }

    void shortcutPageAndAboutTexts() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        // The texts are laid out when their pages are first shown.
        QTabWidget* pages = UI(form).cxPageControl1();
        pages->setCurrentWidget(UI(form).cxTabSheet(2));
        pages->setCurrentWidget(UI(form).cxTabSheet(3));
        // Ending on sheet 1 leaves the form on the page it started with.
        pages->setCurrentWidget(UI(form).cxTabSheet(1));
        const QString list = QStringLiteral(
            "<B>[Shift + F1]</B> : Invoke main window<br><B>[Shift + F2]</B> : Add timer "
            "alert<br><B>[Shift + F3]</B> : Add clock based alert<br><b>[Ctrl + E]</b>: Edit "
            "selected item<br><B>[Alt + H]</B> : Minimize to system tray<br><B>[Ctrl + "
            "Q]</B> : Terminate application<br>");
        // The markup is compared character for character, so the mixed <B> and <b> tags and the
        // Ctrl + E line, which has no space before its colon, must stay exactly as written.
        QVERIFY(UI(form).HTMLabel2()->text().contains(list));
        QCOMPARE(UI(form).HTMLabel2()->textFormat(), Qt::RichText);
        // Rendered, the six <br>-separated entries become six lines with the tags gone.
        const QStringList lines = PlainLines(UI(form).HTMLabel2()->text());
        QCOMPARE(lines, (QStringList{QStringLiteral("[Shift + F1] : Invoke main window"),
                                     QStringLiteral("[Shift + F2] : Add timer alert"),
                                     QStringLiteral("[Shift + F3] : Add clock based alert"),
                                     QStringLiteral("[Ctrl + E]: Edit selected item"),
                                     QStringLiteral("[Alt + H] : Minimize to system tray"),
                                     QStringLiteral("[Ctrl + Q] : Terminate application")}));

        const QString about = UI(form).HTMLabel1()->text();
        // Only the link schemes are checked, not where the links lead.
        QVERIFY(about.contains(QStringLiteral("<a href=\"https://")));
        QVERIFY(about.contains(QStringLiteral("<a href=\"mailto:")));
        QVERIFY(about.contains(QStringLiteral("<b>")));
        QVERIFY(UI(form).HTMLabel1()->openExternalLinks());
        // The about text renders to six non-empty lines.
        QCOMPARE(PlainLines(about).size(), 6);
    }

    void toolbarButtonsInTheirGroups() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        QToolBar* bar = UI(form).dxBarManager1Bar1();
        // The bar can be neither moved nor floated, and it is only allowed at the top, so its
        // place is fixed.
        QVERIFY(!bar->isMovable());
        QVERIFY(!bar->isFloatable());
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea);
        QCOMPARE(form.toolBarArea(bar), Qt::TopToolBarArea);
        // B = button, | = separator, ~ = the stretch that pushes quit to the right
        QString layout;
        // Each action is classified by what the toolbar made of it: a separator, a tool button, or
        // any other widget, which here is the stretch.
        for (QAction* action : bar->actions())
            layout += action->isSeparator()                                      ? u'|'
                      : qobject_cast<QToolButton*>(bar->widgetForAction(action)) ? u'B'
                                                                                 : u'~';
        // In order: hide, delete, the timer and clock pair, then the stretch and quit, with
        // separators between the groups.
        QCOMPARE(layout, QStringLiteral("B|B|BB~|B"));
        const QList<QToolButton*> buttons{UI(form).dxBarButton(1), UI(form).dxBarButton(2),
                                          UI(form).dxBarButton(3), UI(form).dxBarButton(4),
                                          UI(form).dxBarButton(5)};
        const QList<QAction*> actions{UI(form).aHide(), UI(form).aDelete(), UI(form).aAddTimer(),
                                      UI(form).aAddClock(), UI(form).aTerminate()};
        const QList<Qt::ToolButtonStyle> styles{Qt::ToolButtonTextOnly, Qt::ToolButtonIconOnly,
                                                Qt::ToolButtonIconOnly, Qt::ToolButtonIconOnly,
                                                Qt::ToolButtonTextBesideIcon};
        const QStringList hints{QString(), QStringLiteral("Delete selected"),
                                QStringLiteral("Add timer based event [Shift + F2]"),
                                QStringLiteral("Add clock based event [Shift + F3]"), QString()};
        // The form is shown at 454 px wide so the buttons have real geometry for the hover events
        // below.
        ShowAt(form, {454, 300});
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(buttons[i]->defaultAction(), actions[i]);
            QCOMPARE(buttons[i]->toolButtonStyle(), styles[i]);
            // what hovering shows: the hint, and nothing for a button without one
            QToolTip::hideText();
            // The tooltip is closed first, and the test waits until it is gone, so the previous
            // button's tip cannot be read as this one's.
            QVERIFY(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            const QPoint at = buttons[i]->rect().center();
            // A synthetic ToolTip help event stands in for the mouse resting on the button's
            // centre.
            QHelpEvent hover(QEvent::ToolTip, at, buttons[i]->mapToGlobal(at));
            QApplication::sendEvent(buttons[i], &hover);
            // No tooltip counts as an empty string, which is what hints holds for the hide and
            // quit buttons.
            QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hints[i]);
        }
        QToolTip::hideText();
        // The ampersand makes H the mnemonic of the hide button.
        QCOMPARE(UI(form).dxBarButton(1)->text(), QStringLiteral("&Hide"));
        QVERIFY(UI(form).aHide()->icon().isNull());
        QCOMPARE(UI(form).dxBarButton(5)->text(), QStringLiteral("Quit program"));
        QVERIFY(!UI(form).aTerminate()->icon().isNull());
    }

    void toolbarOffersNoMenuToHideIt() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        ShowAt(form, {454, 300});
        QToolBar* bar = UI(form).dxBarManager1Bar1();
        // A right-click on a main window's toolbar normally pops up the menu for hiding toolbars.
        // Here no popup may open, the toggle action is not offered, and the bar stays visible.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(200, 5),
                                bar->mapToGlobal(QPoint(200, 5)));
        QApplication::sendEvent(bar, &event);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!bar->toggleViewAction()->isVisible());
        QVERIFY(bar->isVisible());
    }

    void quitButtonStaysAtTheRightEnd_data() {
        QTest::addColumn<int>("width");
        // 447 is the narrowest width tried; the quit button must stay at the right edge at every
        // width.
        QTest::newRow("narrowest") << 447;
        QTest::newRow("wide") << 900;
        QTest::newRow("very wide") << 1400;
    }
    void quitButtonStaysAtTheRightEnd() {
        QFETCH(int, width);
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        ShowAt(form, {width, 300});
        QToolBar* bar = UI(form).dxBarManager1Bar1();
        // The gap is the space between the quit button's right edge and the bar's width, allowed
        // from 0 to 12 px. For example, a bar 447 wide with the button ending at 440 gives 7.
        const int gap = bar->width() - UI(form).dxBarButton(5)->geometry().right();
        QVERIFY2(gap >= 0 && gap <= 12, qPrintable(QString::number(gap)));
        // However narrow the bar, quit must not overlap the clock button.
        QVERIFY(UI(form).dxBarButton(4)->geometry().right() <
                UI(form).dxBarButton(5)->geometry().left());
        QVERIFY(UI(form).dxBarButton(5)->isVisible());
    }

    void actionShortcuts() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        QCOMPARE(UI(form).aTerminate()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(UI(form).aEditAlert()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(UI(form).aLoad()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(UI(form).aSave()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        // The add, delete and hide actions carry no key sequence of their own.
        for (QAction* action :
             {UI(form).aAddTimer(), UI(form).aAddClock(), UI(form).aDelete(), UI(form).aHide()})
            QVERIFY(action->shortcut().isEmpty());
    }

    void altHPressesHide() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        ShowAt(form, {454, 300});
        // Key events only reach the form once it is the active window.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_H, Qt::AltModifier);
        // QTRY_VERIFY polls, because the window may be hidden only after the key event returns.
        QTRY_VERIFY(!form.isVisible());
    }

    void gridColumns() {
        MainFormFixture fixture({}, ThreeAlerts, true);
        TMainForm& form = fixture.Create();
        ShowAt(form, {600, 320});
        QTableView* view = UI(form).cxAlarmView();
        QHeaderView* header = view->horizontalHeader();
        const QStringList captions{QStringLiteral("ID"), QStringLiteral("Alarm time"),
                                   QStringLiteral("Subject"), QStringLiteral("Time shift (min)")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(view->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
        // Columns cannot be reordered by dragging, and the cells open no editor by any trigger.
        QVERIFY(!header->sectionsMovable());
        QVERIFY(view->isSortingEnabled());
        QVERIFY(!view->showGrid());
        QVERIFY(view->verticalHeader()->isVisible());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);

        // The ID column stays hidden through refreshes; the others share the width 58:258:101,
        // except that the time column is never narrower than its widest time and caption.
        auto* grid = qobject_cast<TGridView*>(view);
        QVERIFY(grid);
        // Two passes: the widths are checked as first laid out and again after DataChanged
        // rebuilds the rows, which must not unhide the ID column or change the shares.
        for (int refresh = 0; refresh < 2; ++refresh) {
            QVERIFY(view->isColumnHidden(0));
            for (int column = 1; column < 4; ++column)
                QVERIFY(!view->isColumnHidden(column));
            const int width = view->viewport()->width();
            QCOMPARE(view->columnWidth(1) + view->columnWidth(2) + view->columnWidth(3), width);
            // 58 + 258 + 101 = 417. For a viewport 560 px wide, 560 * 58 / 417 = 77 in integer
            // division, unless the widest time or caption needs more.
            QCOMPARE(view->columnWidth(1), qMax(width * 58 / 417, grid->TimeColumnWidthNeeded()));
            const int rest = width - view->columnWidth(1);
            // the buttons get at least what their captions need, the subject the rest
            auto* buttons = qobject_cast<TTimeShiftDelegate*>(view->itemDelegateForColumn(3));
            QVERIFY(buttons);
            // The buttons take 101 of every 359 px left after the time column. Continuing the
            // example, rest = 483 and 483 * 101 / 359 = 135, so the subject gets 348.
            QCOMPARE(view->columnWidth(3),
                     qMax(rest * 101 / 359, buttons->MinimumWidth(view->fontMetrics())));
            QVERIFY(header->height() >= 23);
            // DataChanged before the second pass forces the refresh whose result is then checked.
            UI(form).AlertDataSource()->DataChanged();
            QCoreApplication::processEvents();
        }
        // After widening, the three columns still fill the viewport exactly; the subject column
        // takes what the integer divisions leave over.
        form.resize(900, 320);
        QCoreApplication::processEvents();
        QCOMPARE(view->columnWidth(1) + view->columnWidth(2) + view->columnWidth(3),
                 view->viewport()->width());

        // Hours and minutes only, centred.
        const QModelIndex time = view->model()->index(0, 1);
        QStyleOptionViewItem option;
        option.initFrom(view);
        auto* delegate = qobject_cast<TGridDelegate*>(view->itemDelegateForIndex(time));
        QVERIFY(delegate);
        // en_GB fixes the time format, so row 0's 14:30:00 reads 14:30 without seconds, whatever
        // the run's locale.
        QCOMPARE(delegate->displayText(time.data(), QLocale(QStringLiteral("en_GB"))),
                 QStringLiteral("14:30"));
        // Only the horizontal bits of the alignment are compared; the vertical part is left free.
        QCOMPARE(time.data(Qt::TextAlignmentRole).toInt() & int(Qt::AlignHorizontal_Mask),
                 int(Qt::AlignHCenter));
    }

    void sortingByHeaderKeepsEachRowsAlert() {
        MainFormFixture fixture({}, ThreeAlerts, true);
        TMainForm& form = fixture.Create();
        ShowAt(form, {600, 320});
        QTableView* view = UI(form).cxAlarmView();
        QAbstractItemModel* model = view->model();
        QHeaderView* header = view->horizontalHeader();
        // Clicks 10 px into the column's header section, at half the header's height.
        const auto clickHeader = [&](int column) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        };
        const auto subjects = [&] {
            QStringList result;
            for (int row = 0; row < model->rowCount(); ++row) {
                // Column 0 is hidden in the view but can still be read through the model.
                const int id = model->index(row, 0).data().toInt();
                // every row's ID names the alert whose subject the row shows
                if (SubjectOfAlert(form, id) != model->index(row, 2).data().toString())
                    return QStringList{QStringLiteral("mismatch in row %1").arg(row)};
                result << model->index(row, 2).data().toString();
            }
            return result;
        };
        QCOMPARE(subjects(), (QStringList{u"Dentist"_s, u"zoo tickets"_s, u"bank transfer"_s}));
        // The first click sorts by subject in ascending order. "bank transfer" comes before
        // "Dentist", so the comparison ignores case; the second click reverses the order.
        clickHeader(2);
        QCOMPARE(subjects(), (QStringList{u"bank transfer"_s, u"Dentist"_s, u"zoo tickets"_s}));
        clickHeader(2);
        QCOMPARE(subjects(), (QStringList{u"zoo tickets"_s, u"Dentist"_s, u"bank transfer"_s}));
        // By time: zoo at 09:05 and Dentist at 14:30 on the same day, bank the next day. Ascending
        // order happens to match the descending subject order; the second click reverses it.
        clickHeader(1);
        QCOMPARE(subjects(), (QStringList{u"zoo tickets"_s, u"Dentist"_s, u"bank transfer"_s}));
        clickHeader(1);
        QCOMPARE(subjects(), (QStringList{u"bank transfer"_s, u"Dentist"_s, u"zoo tickets"_s}));

        // The focused row names its alert, whatever its place.
        Focus(form, QStringLiteral("Dentist"));
        // FocusedAlertID gives the alert's ID, not its row: Dentist has ID 0 but sits in the
        // middle row after sorting.
        QCOMPARE(UI(form).FocusedAlertID(), std::optional<int>(0));
        Focus(form, QStringLiteral("bank transfer"));
        QCOMPARE(UI(form).FocusedAlertID(), std::optional<int>(2));

        // Each cell's background is the one the content-style handler gives its alert.
        for (int row = 0; row < model->rowCount(); ++row) {
            const int id = model->index(row, 0).data().toInt();
            const bool styled =
                UI(form).ContentStyle(UI(form).Book()->IndexOfAlertID(id)).has_value();
            for (int column = 1; column < 4; ++column)
                QCOMPARE(model->index(row, column).data(Qt::BackgroundRole).isValid(), styled);
        }
    }

    void focusedAlertSurvivesRefresh() {
        MainFormFixture fixture({}, ThreeAlerts, true);
        TMainForm& form = fixture.Create();
        ShowAt(form, {600, 320});
        // Nothing is focused after loading, and a refresh does not pick a row.
        QCOMPARE(UI(form).FocusedAlertID(), std::nullopt);
        UI(form).AlertDataSource()->DataChanged();
        QCOMPARE(UI(form).FocusedAlertID(), std::nullopt);

        Focus(form, QStringLiteral("zoo tickets"));
        QCOMPARE(UI(form).FocusedAlertID(), std::optional<int>(1));
        // A new alert ahead of it moves it down the list: the focus follows the alert.
        auto first = std::make_unique<TAlert>(UI(form).AlertList()->NextID());
        first->SetTemat(QStringLiteral("aaa"));
        // Inserting at index 0 puts "aaa" first, so zoo tickets moves from row 1 to row 2 but
        // keeps ID 1.
        UI(form).Book()->Insert(0, std::move(first));
        QCOMPARE(UI(form).FocusedAlertID(), std::optional<int>(1));
        QCOMPARE(UI(form).cxAlarmView()->currentIndex().row(), 2);
        // Exactly one row stays selected: the focus moved with the alert instead of adding a
        // second selection.
        QCOMPARE(UI(form).cxAlarmView()->selectionModel()->selectedRows().size(), 1);

        // The focused alert goes: the row that takes its place is focused.
        UI(form).Book()->Delete(UI(form).Book()->IndexOfAlertID(1));
        QCOMPARE(UI(form).FocusedAlertID(), std::optional<int>(2));
        UI(form).Book()->Delete(UI(form).Book()->IndexOfAlertID(2));
        QCOMPARE(UI(form).FocusedAlertID(), std::optional<int>(0));
        // A row the user deselected stays deselected.
        const QModelIndex focused = UI(form).cxAlarmView()->currentIndex();
        // A Ctrl+click on the focused row toggles its selection off.
        QTest::mouseClick(UI(form).cxAlarmView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          UI(form).cxAlarmView()->visualRect(focused).center());
        QCOMPARE(UI(form).FocusedAlertID(), std::nullopt);
        UI(form).AlertDataSource()->DataChanged();
        QCOMPARE(UI(form).FocusedAlertID(), std::nullopt);
        // Clearing the book leaves nothing to focus.
        UI(form).Book()->Clear();
        QCOMPARE(UI(form).FocusedAlertID(), std::nullopt);
    }

    void gridNeitherAddsRemovesNorEdits() {
        MainFormFixture fixture({}, ThreeAlerts, true);
        TMainForm& form = fixture.Create();
        ShowAt(form, {600, 320});
        QTableView* view = UI(form).cxAlarmView();
        Focus(form, QStringLiteral("Dentist"));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        view->setFocus();
        // Neither Insert nor Ctrl+Delete may add or remove a row, in the view or in the alert
        // list.
        QTest::keyClick(view, Qt::Key_Insert);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(view->model()->rowCount(), 3);
        QCOMPARE(UI(form).AlertList()->Count(), 3);
        // F2 and a double click would each start editing in an editable view; both columns 1 and 2
        // are tried.
        for (int column : {1, 2}) {
            const QModelIndex cell = view->model()->index(0, column);
            view->setCurrentIndex(cell);
            QTest::keyClick(view, Qt::Key_F2);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(cell).center());
            // no editor opened: the keyboard stays with the grid
            QCOMPARE(QApplication::focusWidget(), view);
        }
        QCOMPARE(UI(form).AlertList()->Alerts(0)->Temat(), QStringLiteral("Dentist"));
        // Modified stays false: none of the keys or clicks changed the data.
        QVERIFY(!UI(form).AlertDataSource()->Modified());
    }

    void longSubjectWrapsAndCutTextShowsATooltip() {
        // Row 3 has a long subject of short words that can wrap; row 4 has a single 120-character
        // word that cannot.
        const QByteArray data =
            ThreeAlerts +
            "3;07/03/2099 08:00:00;Renew the passport at the town hall, take two "
            "photos, the old passport and the form filled in at home beforehand\r\n"
            "4;07/03/2099 08:30:00;" +
            QByteArray(120, 'x') + "\r\n";
        MainFormFixture fixture({}, data, true);
        TMainForm& form = fixture.Create();
        ShowAt(form, {454, 300});
        QTableView* view = UI(form).cxAlarmView();
        const QModelIndex shortCell = ViewRowOfSubject(form, QStringLiteral("Dentist"));
        const QModelIndex longCell =
            ViewRowOfSubject(form, UI(form).AlertList()->Alerts(3)->Temat());
        // Wrapping gives the long subject at least two lines: at least twice the height of a
        // one-line row, with 8 px of slack.
        QVERIFY(view->rowHeight(longCell.row()) >= 2 * view->rowHeight(shortCell.row()) - 8);

        const auto tooltipAt = [&](const QModelIndex& cell) {
            QToolTip::hideText();
            // If the previous tooltip will not close, the lambda returns a marker that fails the
            // comparison, so a stale text is never read.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("<tooltip stays>");
            const QPoint at = view->visualRect(cell).center();
            QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // A word too long for its column is cut off: its tooltip shows it in full.
        QCOMPARE(tooltipAt(ViewRowOfSubject(form, QString(120, u'x'))), QString(120, u'x'));
        // Only a cut-off word gets a tooltip; text that fits, even when it wraps over several
        // lines, gets none.
        QCOMPARE(tooltipAt(shortCell), QString());
        QCOMPARE(tooltipAt(longCell), QString());
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets and tooltips need.
QTEST_MAIN(TestFace)
#include "test_face.moc"
