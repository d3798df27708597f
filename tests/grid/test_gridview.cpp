// The alert grid as it is drawn in the main window: what a person sees of the time column and
// the time-shift buttons under several locales (the program runs this at scale 1 and 2), the
// keyboard, the focused row, and the grid's steadiness across refreshes and clicks.

#include "Fakes.h"
#include "MainFormAccess.h"
#include "TestConstants.h"
#include "gui/widgets/GridDelegate.h"
#include "gui/widgets/GridView.h"
#include "gui/widgets/TimeShiftDelegate.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr TDateTime Now = fixture::Now;

const QString LongSubject =
    u"Renew the passport at the town hall, take two photos, the old passport and the form "
    u"filled in at home beforehand, and ask about the fee for the express service"_s;

// The main window under a locale, shown at a size, its clock stopped.
class Window {
public:
    explicit Window(const QString& locale = u"en_GB"_s) {
        QLocale::setDefault(QLocale(locale));
        form = &fixture.Create();
        UI(*form).Timer1()->stop();
        grid = qobject_cast<TGridView*>(UI(*form).cxAlarmView());
        QVERIFY(grid);
    }
    ~Window() { QLocale::setDefault(QLocale(u"en_GB"_s)); }
    void Show(QSize size) {
        form->resize(size);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCoreApplication::processEvents();
    }
    // Makes the grid paint now, as it does when shown, so rows coming into view are measured.
    void Paint() {
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    TAlert& Add(const QString& subject, TDateTime when) {
        return AddAlertTo(*form, UI(*form).AlertList()->NextID(), subject, when);
    }
    int RowOf(const QString& subject) const {
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, TAlertDataSource::ColumnSubject).data().toString() == subject)
                return row;
        return -1;
    }
    TTimeShiftDelegate* Buttons() const {
        return qobject_cast<TTimeShiftDelegate*>(
            grid->itemDelegateForColumn(TAlertDataSource::ColumnButtons));
    }
    QPoint ButtonCentre(int row, int button) const {
        const QModelIndex cell = grid->model()->index(row, TAlertDataSource::ColumnButtons);
        return Buttons()->ButtonRect(grid->visualRect(cell), button).center();
    }

    MainFormFixture fixture;
    TMainForm* form = nullptr;
    TGridView* grid = nullptr;
};

QString Scale() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", u"1"_s);
}
} // namespace

class TestGridView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void locales_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("width");
        for (const char* locale : {"en_US", "de_DE", "pl_PL"}) {
            // At the window's smallest width, and at a wide one.
            QTest::addRow("%s, narrowest, scale %s", locale, qPrintable(Scale()))
                << QString::fromLatin1(locale) << 0;
            QTest::addRow("%s, wide, scale %s", locale, qPrintable(Scale()))
                << QString::fromLatin1(locale) << 1000;
        }
    }

    // Every time of day shows whole on one line in its cell, and the caption "Alarm time" fits
    // on one line beside the sort arrow: rows stay even and the header does not wrap.
    void timeColumnHoldsEveryTimeOfDay_data() { locales_data(); }
    void timeColumnHoldsEveryTimeOfDay() {
        QFETCH(QString, locale);
        QFETCH(int, width);
        Window w(locale);
        TAlert& alert = w.Add(u"one"_s, Now + 1.0);
        w.Show({std::max(width, w.form->minimumWidth()), 400});
        w.grid->sortByColumn(TAlertDataSource::ColumnAlarmTime, Qt::DescendingOrder);
        QCoreApplication::processEvents();
        const QModelIndex cell = w.grid->model()->index(0, TAlertDataSource::ColumnAlarmTime);
        auto* delegate = qobject_cast<TGridDelegate*>(w.grid->itemDelegateForIndex(cell));
        QVERIFY(delegate);
        QStringList cut;
        for (int minute = 0; minute < 24 * 60; ++minute) {
            alert.SetAlarmDateTimie(std::floor(Now) + 1.0 + minute / 1440.0);
            UI(*w.form).AlertDataSource()->DataChanged();
            QStyleOptionViewItem option;
            option.initFrom(w.grid);
            option.rect = w.grid->visualRect(cell);
            option.features |= QStyleOptionViewItem::WrapText;
            option.locale = w.grid->locale();
            option.widget = w.grid;
            if (delegate->TextIsCutOff(option, cell))
                cut << delegate->displayText(cell.data(), w.grid->locale());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
        const QHeaderView* header = w.grid->horizontalHeader();
        QVERIFY(header->isSortIndicatorShown());
        QVERIFY2(header->sectionSizeHint(TAlertDataSource::ColumnAlarmTime) <=
                     header->sectionSize(TAlertDataSource::ColumnAlarmTime),
                 qPrintable(u"caption needs %1, has %2"_s
                                .arg(header->sectionSizeHint(TAlertDataSource::ColumnAlarmTime))
                                .arg(header->sectionSize(TAlertDataSource::ColumnAlarmTime))));
    }

    // All four buttons of every row on screen lie whole inside the view, each wide enough for
    // its caption, at a normal height in a tall row, centred in their row.
    void buttonsLieWholeInsideTheView_data() { locales_data(); }
    void buttonsLieWholeInsideTheView() {
        QFETCH(QString, locale);
        QFETCH(int, width);
        Window w(locale);
        w.Add(u"short"_s, Now + 1.0);
        w.Add(LongSubject, Now + 1.0);
        for (int i = 0; i < 40; ++i) // enough rows for a vertical scroll bar
            w.Add(u"more %1"_s.arg(i), Now + 1.0);
        w.Show({std::max(width, w.form->minimumWidth()), 400});
        w.Paint();
        QVERIFY(w.grid->verticalScrollBar()->isVisible());
        TTimeShiftDelegate* buttons = w.Buttons();
        QVERIFY(buttons);
        const QFontMetrics metrics = w.grid->fontMetrics();
        const QRect viewport = w.grid->viewport()->rect();
        for (const QString& subject : {u"short"_s, LongSubject}) {
            const int row = w.RowOf(subject);
            const QRect cell =
                w.grid->visualRect(w.grid->model()->index(row, TAlertDataSource::ColumnButtons));
            QVERIFY(viewport.contains(cell));
            for (int i = 0; i < buttons->Captions().size(); ++i) {
                const QRect rect = buttons->ButtonRect(cell, i);
                QVERIFY2(viewport.contains(rect) && cell.contains(rect),
                         qPrintable(u"%1: button %2 at %3,%4 %5x%6 in %7x%8"_s.arg(subject)
                                        .arg(i)
                                        .arg(rect.x())
                                        .arg(rect.y())
                                        .arg(rect.width())
                                        .arg(rect.height())
                                        .arg(viewport.width())
                                        .arg(viewport.height())));
                QVERIFY(metrics.horizontalAdvance(buttons->Captions()[i]) + 4 <= rect.width());
                QVERIFY(metrics.height() <= rect.height());
                QVERIFY(rect.height() <= TTimeShiftDelegate::ButtonHeight(metrics));
                QVERIFY(qAbs((rect.top() - cell.top()) - (cell.bottom() - rect.bottom())) <= 1);
            }
        }
        // The long subject wraps into a taller row; its buttons keep their height.
        QVERIFY(w.grid->rowHeight(w.RowOf(LongSubject)) >
                w.grid->rowHeight(w.RowOf(u"short"_s)) + metrics.height() / 2);
    }

    // The Delete key deletes the focused alert, as the toolbar button does; with a modifier, or
    // with no row focused, it does nothing.
    void deleteKeyDeletesTheFocusedAlert() {
        Window w;
        w.Add(u"first"_s, Now + 1.0);
        w.Add(u"second"_s, Now + 1.0);
        w.Add(u"third"_s, Now + 1.0);
        w.Show({600, 400});
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Delete);
        QCOMPARE(UI(*w.form).AlertList()->Count(), 3);

        QTest::mouseClick(
            w.grid->viewport(), Qt::LeftButton, {},
            w.grid->visualRect(w.grid->model()->index(w.RowOf(u"second"_s), 2)).center());
        QTest::keyClick(w.grid, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(UI(*w.form).AlertList()->Count(), 3);
        QTest::keyClick(w.grid, Qt::Key_Delete);
        QCOMPARE(UI(*w.form).AlertList()->Count(), 2);
        QCOMPARE(w.RowOf(u"second"_s), -1);
        // The row that took its place is focused: a second Delete deletes it.
        QCOMPARE(UI(*w.form).FocusedAlertID(),
                 std::optional<int>(UI(*w.form).AlertList()->Alerts(1)->ID()));
        QTest::keyClick(w.grid, Qt::Key_Delete);
        QCOMPARE(UI(*w.form).AlertList()->Count(), 1);
        QCOMPARE(UI(*w.form).AlertList()->Alerts(0)->Temat(), u"first"_s);
    }

    // While the grid has the keyboard, a frame in the highlight colour goes round the focused
    // row; without the keyboard it does not.
    void focusedRowIsMarkedWhileTheGridHasTheKeyboard() {
        Window w;
        w.Add(u"first"_s, Now + 1.0);
        w.Add(u"second"_s, Now + 1.0);
        w.Show({600, 400});
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form));
        const int row = w.RowOf(u"second"_s);
        w.grid->setCurrentIndex(w.grid->model()->index(row, TAlertDataSource::ColumnSubject));
        const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
        const auto frameDrawn = [&] {
            const QImage image = w.grid->viewport()->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            const int y = w.grid->rowViewportPosition(row) + w.grid->rowHeight(row) / 2;
            // the left edge of the row, where no text is drawn
            return image.pixelColor(QPoint(0, int(y * ratio))) == highlight &&
                   image.pixelColor(QPoint(int((w.grid->viewport()->width() - 1) * ratio),
                                           int(y * ratio))) == highlight;
        };
        w.grid->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return w.grid->hasFocus(); }));
        QVERIFY(frameDrawn());
        w.grid->clearFocus();
        QVERIFY(QTest::qWaitFor([&] { return !w.grid->hasFocus(); }));
        QVERIFY(!frameDrawn());
    }

    // A refresh, with nothing changed or with changes elsewhere in the list, leaves the view
    // where the user scrolled it and the focus on the alert the user chose.
    void refreshKeepsScrollPositionAndFocus() {
        Window w;
        for (int i = 0; i < 300; ++i)
            w.Add(i % 7 == 0 ? LongSubject + u" %1"_s.arg(i) : u"alert %1"_s.arg(i), Now + 1.0);
        w.Show({600, 400});
        w.Paint();
        const int focused = w.RowOf(u"alert 5"_s);
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {},
                          w.grid->visualRect(w.grid->model()->index(focused, 2)).center());
        const int id = *UI(*w.form).FocusedAlertID();
        QScrollBar* bar = w.grid->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        w.Paint();
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        for (int tick = 0; tick < 3; ++tick) {
            TAlertBook& book = *UI(*w.form).Book();
            const TAlert& far = book.Alert(250);
            book.Edit(far.Serial(), far.AlarmDateTimie(), u"changed %1"_s.arg(tick));
            const TAlert& first = book.Alert(0);
            book.Edit(first.Serial(), Now - 1.0, first.Temat());
            w.form->Timer1Timer();
            w.Add(u"added %1"_s.arg(tick), Now + 2.0);
            w.Paint();
            QCOMPARE(bar->value(), scrolled);
            QCOMPARE(UI(*w.form).FocusedAlertID(), std::optional<int>(id));
        }
    }

    // Rows are measured as they come into view: a long subject far down the list keeps the
    // first guess of one line until the user scrolls to it, and is then as tall as its text.
    void rowsAreMeasuredAsTheyComeIntoView() {
        Window w;
        for (int i = 0; i < 2000; ++i)
            w.Add(u"%1 %2"_s.arg(LongSubject).arg(i), Now + 1.0);
        w.Show({600, 400});
        w.Paint();
        const int oneLine = w.grid->verticalHeader()->defaultSectionSize();
        QVERIFY(w.grid->rowHeight(0) > oneLine);
        QCOMPARE(w.grid->rowHeight(1500), oneLine);
        w.grid->scrollTo(w.grid->model()->index(1500, 2), QAbstractItemView::PositionAtTop);
        w.Paint();
        QVERIFY(w.grid->rowHeight(1500) > oneLine);
        // A sort keeps heights with their rows, and measures only what then comes into view.
        w.grid->sortByColumn(TAlertDataSource::ColumnSubject, Qt::DescendingOrder);
        w.grid->scrollToTop();
        w.Paint();
        QVERIFY(w.grid->rowHeight(0) > oneLine);
        QCOMPARE(w.grid->rowHeight(1000), oneLine);
    }

    // Rows measured before a sort keep their heights in their new places without being measured
    // again, and a row whose text changes after the sort is measured again in its new place.
    void sortMovesEachRowsHeightWithIt() {
        Window w;
        for (int i = 0; i < 6; ++i)
            w.Add(i % 2 ? u"short %1"_s.arg(i) : u"%1 %2"_s.arg(LongSubject).arg(i), Now + i);
        w.Show({600, 500});
        w.Paint();
        const int oneLine = w.grid->verticalHeader()->defaultSectionSize();
        const auto heightsFit = [&] {
            for (int row = 0; row < 6; ++row) {
                const bool tall = !w.grid->model()
                                       ->index(row, TAlertDataSource::ColumnSubject)
                                       .data()
                                       .toString()
                                       .startsWith(u"short"_s);
                if (tall != (w.grid->rowHeight(row) > oneLine))
                    return false;
            }
            return true;
        };
        QVERIFY(heightsFit());
        w.grid->sortByColumn(TAlertDataSource::ColumnAlarmTime, Qt::DescendingOrder);
        w.Paint();
        QCOMPARE(w.RowOf(u"short 5"_s), 0);
        QVERIFY(heightsFit());
        TAlertBook& book = *UI(*w.form).Book();
        book.Edit(book.Alert(5).Serial(), Now + 5, u"%1 5"_s.arg(LongSubject));
        w.Paint();
        QCOMPARE(w.RowOf(u"%1 5"_s.arg(LongSubject)), 0);
        QVERIFY(w.grid->rowHeight(0) > oneLine);
    }

    // In a grid sorted by time, a time-shift click leaves the rows where they are while the
    // pointer stays on the row's buttons, so a second click lands on the same alert; once the
    // pointer has left them, the rows take their sorted places.
    void sortedGridHoldsStillUnderThePointer() {
        Window w;
        TAlert& early = w.Add(u"early"_s, Now + MinutesSpan(60));
        w.Add(u"middle"_s, Now + MinutesSpan(70));
        w.Add(u"late"_s, Now + MinutesSpan(75));
        w.Show({600, 400});
        w.grid->sortByColumn(TAlertDataSource::ColumnAlarmTime, Qt::AscendingOrder);
        QCoreApplication::processEvents();
        QCOMPARE(w.RowOf(u"early"_s), 0);
        const QPoint plusTen = w.ButtonCentre(0, 3);
        QTest::mouseMove(w.grid->viewport(), plusTen);
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, plusTen);
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, plusTen);
        QCOMPARE(early.AlarmDateTimie(), Now + MinutesSpan(80));
        QCOMPARE(w.RowOf(u"early"_s), 0);
        // the tick's refresh does not move it either
        w.form->Timer1Timer();
        QCOMPARE(w.RowOf(u"early"_s), 0);
        QTest::mouseMove(w.grid->viewport(),
                         w.grid->visualRect(w.grid->model()->index(2, 2)).center());
        QVERIFY(QTest::qWaitFor([&] { return w.RowOf(u"early"_s) == 2; }));
        QCOMPARE(w.RowOf(u"middle"_s), 0);
    }
};

QTEST_MAIN(TestGridView)
#include "test_gridview.moc"
