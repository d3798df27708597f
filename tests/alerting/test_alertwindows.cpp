// The pop-up alert windows: where they appear, how they close, their buttons, and that they
// leave the keyboard focus where it is.

#include "gui/widgets/AlertPopup.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <map>

namespace {
const QRect Area(0, 0, 1000, 700);

// A manager over a fixed work area, with the program's two window buttons.
struct Manager {
    explicit Manager(QRect area = Area) {
        manager.SetWorkArea(area);
        manager.SetWindowButtons(
            {{QIcon(QStringLiteral(":/icons/corvane.svg")), QStringLiteral("Delete")},
             {QIcon(QStringLiteral(":/icons/corvane.svg")), QString()}});
    }
    TAlertWindow* Show(const QString& text) {
        return manager.Show(QStringLiteral("Corvane"), text, -1);
    }
    TAlertWindowManager manager;
};

QList<const TAlertPopup*> Popups() {
    QList<const TAlertPopup*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<TAlertPopup*>(widget); popup && popup->isVisible())
            popups << popup;
    return popups;
}
} // namespace

class TestAlertWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Q_INIT_RESOURCE(resources); }

    void windowsStackUpFromTheBottomRightAndCloseUp() {
        Manager m;
        TAlertWindow* first = m.Show(QStringLiteral("1"));
        TAlertWindow* second = m.Show(QStringLiteral("2"));
        TAlertWindow* third = m.Show(QStringLiteral("3"));
        const QRect one = first->Popup()->geometry();
        const QRect two = second->Popup()->geometry();
        QVERIFY(Area.contains(one) && Area.contains(two));
        QVERIFY(Area.bottom() - one.bottom() < 10 && Area.right() - one.right() < 10);
        QCOMPARE(two.x(), one.x());
        QVERIFY(two.bottom() < one.top());
        QVERIFY(third->Popup()->geometry().bottom() < two.top());

        m.manager.Close(first);
        QCOMPARE(m.manager.Count(), 2);
        QCOMPARE(second->Popup()->geometry(), one);
        QCOMPARE(third->Popup()->geometry(), two);
    }

    // Beyond what the screen holds windows wait, without widgets, and still count as open.
    void windowsThatDoNotFitWaitForRoom() {
        Manager m(QRect(0, 0, 800, 2 * TAlertPopup::PopupHeight + 20));
        QList<TAlertWindow*> windows;
        for (int i = 0; i < 1000; ++i) {
            windows << m.Show(QString::number(i));
            windows.last()->SetTag(i % 10);
        }
        QCOMPARE(m.manager.Count(), 1000);
        QCOMPARE(m.manager.VisibleCount(), 2);
        QCOMPARE(Popups().size(), 2);
        QVERIFY(!windows[2]->Popup());
        QCOMPARE(m.manager.CountWithTag(3), 100);

        const QRect bottom = windows[0]->Popup()->geometry();
        m.manager.Close(windows[0]);
        QVERIFY(windows[2]->Popup());
        QCOMPARE(windows[1]->Popup()->geometry(), bottom);
        QCOMPARE(m.manager.Items(1)->Text(), QStringLiteral("2"));
        // a waiting window closes without ever appearing
        m.manager.Close(windows[500]);
        QCOMPARE(m.manager.Count(), 998);
        QCOMPARE(m.manager.CountWithTag(0), 98);
        m.manager.CloseAll();
        QCOMPARE(m.manager.Count(), 0);
        QCOMPARE(m.manager.CountWithTag(3), 0);
        QCOMPARE(Popups().size(), 0);
    }

    // The manager's table of tags against a plain map, over tags that crowd the same slots.
    void tagCountsFollowAddsAndRemovals() {
        TTagCounts counts;
        std::map<qint64, int> expected;
        QRandomGenerator random(7);
        for (int step = 0; step < 20000; ++step) {
            const qint64 tag = qint64(random.bounded(300)) * (step % 3 == 0 ? 64 : 1) +
                               (step % 5 == 0 ? (qint64(1) << 32) : 0);
            if (random.bounded(3) != 0) {
                counts.Add(tag);
                ++expected[tag];
            } else if (expected[tag] > 0) {
                counts.Remove(tag);
                --expected[tag];
            }
            if (step % 97 == 0)
                for (const auto& [key, count] : expected)
                    QCOMPARE(counts.Count(key), count);
        }
        for (const auto& [key, count] : expected)
            QCOMPARE(counts.Count(key), count);
    }

    void contentFontsAndButtons() {
        Manager m;
        const TAlertPopup* popup = m.Show(QStringLiteral("call the office"))->Popup();
        QCOMPARE(popup->CaptionLabel()->text(), QStringLiteral("Corvane"));
        QVERIFY(popup->CaptionLabel()->font().bold());
        QCOMPARE(popup->CaptionLabel()->font().pixelSize(), 13);
        QCOMPARE(popup->TextLabel()->text(), QStringLiteral("call the office"));
        QVERIFY(!popup->TextLabel()->font().bold());
        QCOMPARE(popup->TextLabel()->font().pixelSize(), 11);
        QCOMPARE(popup->WindowButton(0)->toolTip(), QStringLiteral("Delete"));
        QVERIFY(!popup->WindowButton(0)->icon().isNull());
        QCOMPARE(popup->WindowButton(1)->toolTip(), QString());
        QVERIFY(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void windowButtonsReportTheirWindow_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("delete") << 0;
        QTest::newRow("postpone") << 1;
    }
    void windowButtonsReportTheirWindow() {
        QFETCH(int, button);
        Manager m;
        m.Show(QStringLiteral("1"));
        TAlertWindow* second = m.Show(QStringLiteral("2"));
        QSignalSpy clicks(&m.manager, &TAlertWindowManager::ButtonClick);
        // The handler closes the window it was given and may still read it afterwards.
        qint64 tagAfterClose = -1;
        connect(&m.manager, &TAlertWindowManager::ButtonClick, &m.manager,
                [&](TAlertWindow* window, int) {
                    m.manager.Close(window);
                    tagAfterClose = window->Tag();
                });
        second->SetTag(42);
        QTest::mouseClick(second->Popup()->WindowButton(button), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks[0][0].value<TAlertWindow*>(), second);
        QCOMPARE(clicks[0][1].toInt(), button);
        QCOMPARE(tagAfterClose, 42);
        QCOMPARE(m.manager.Count(), 1);
        QCoreApplication::processEvents();
    }

    // The close button, a right click away from the buttons and the display time close a window
    // without any button event; a right click on a button does nothing.
    void closingWithoutAButtonEvent_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("close button") << QStringLiteral("close") << true;
        QTest::newRow("right click on the text") << QStringLiteral("right") << true;
        QTest::newRow("right click on a window button") << QStringLiteral("rightButton") << false;
        QTest::newRow("left click on the text") << QStringLiteral("left") << false;
        QTest::newRow("display time") << QStringLiteral("time") << true;
    }
    void closingWithoutAButtonEvent() {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        Manager m;
        m.manager.SetDisplayTime(how == QStringLiteral("time") ? 50 : 60000);
        TAlertWindow* window = m.Show(QStringLiteral("1"));
        TAlertPopup* popup = window->Popup();
        QSignalSpy clicks(&m.manager, &TAlertWindowManager::ButtonClick);
        if (how == QStringLiteral("close"))
            QTest::mouseClick(popup->CloseButton(), Qt::LeftButton);
        else if (how == QStringLiteral("right"))
            QTest::mouseClick(popup, Qt::RightButton, {}, popup->TextLabel()->geometry().center());
        else if (how == QStringLiteral("rightButton"))
            QTest::mouseClick(popup->WindowButton(0), Qt::RightButton);
        else if (how == QStringLiteral("left"))
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->TextLabel()->geometry().center());
        QTRY_COMPARE_WITH_TIMEOUT(m.manager.Count(), closes ? 0 : 1, 1000);
        QCOMPARE(clicks.count(), 0);
    }

    // The alert dialog is modal to the main window; alerts that open meanwhile still take their
    // button presses, since they belong to no window of the program.
    void buttonsWorkWhileAModalDialogIsOpen() {
        QWidget mainWindow;
        mainWindow.show();
        QDialog dialog(&mainWindow);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(QApplication::activeModalWidget() == &dialog);
        Manager m;
        TAlertWindow* window = m.Show(QStringLiteral("1"));
        QVERIFY(QTest::qWaitForWindowExposed(window->Popup()));
        QSignalSpy clicks(&m.manager, &TAlertWindowManager::ButtonClick);
        // through the window system, where a modal dialog blocks the clicks it blocks
        const QAbstractButton* button = window->Popup()->WindowButton(1);
        const QPoint at = button->mapTo(window->Popup(), button->rect().center());
        QTest::mouseClick(window->Popup()->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(clicks.count(), 1);
    }

    void pinnedWindowStays() {
        Manager m;
        m.manager.SetDisplayTime(50);
        TAlertWindow* window = m.Show(QStringLiteral("1"));
        QTest::mouseClick(window->Popup()->PinButton(), Qt::LeftButton);
        QVERIFY(window->Pinned());
        QTest::qWait(200);
        QCOMPARE(m.manager.Count(), 1);
        // unpinned, it counts down again
        QTest::mouseClick(window->Popup()->PinButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m.manager.Count(), 0, 1000);
    }

    // The display time stops while the pointer is over the window and starts again when it leaves.
    void hoverHoldsTheWindow() {
        Manager m;
        m.manager.SetDisplayTime(100);
        TAlertPopup* popup = m.Show(QStringLiteral("1"))->Popup();
        QVERIFY(popup->Counting());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), popup->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(popup, &enter);
        QVERIFY(!popup->Counting());
        QTest::qWait(250);
        QCOMPARE(m.manager.Count(), 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(popup, &leave);
        QVERIFY(popup->Counting());
        QTRY_COMPARE_WITH_TIMEOUT(m.manager.Count(), 0, 1000);
    }

    // Unless the program sets another, a window stays 7000 ms after it appears, and as long
    // again after the pointer has left it.
    void windowsStaySevenSecondsByDefault() {
        TAlertWindowManager manager;
        manager.SetWorkArea(Area);
        TAlertPopup* popup =
            manager.Show(QStringLiteral("Corvane"), QStringLiteral("1"), -1)->Popup();
        QVERIFY(popup->Counting());
        QCOMPARE(popup->CountdownLength(), 7000);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), popup->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(popup, &enter);
        QVERIFY(!popup->Counting());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(popup, &leave);
        QVERIFY(popup->Counting());
        QCOMPARE(popup->CountdownLength(), 7000);
    }

    // A click closes a window under the pointer: the stack holds still, so that the next click
    // lands where the user aims, also over the place of the window that closed, and a window
    // that arrives meanwhile appears above the stack, not under the pointer. Once the pointer
    // has left, the stack closes up.
    void stackHoldsStillUnderThePointer_data() {
        QTest::addColumn<int>("closed");
        QTest::addColumn<bool>("pointerOnTheGap");
        QTest::newRow("bottom window, pointer stays on its place") << 0 << true;
        QTest::newRow("middle window, pointer moves to the one above") << 1 << false;
    }
    void stackHoldsStillUnderThePointer() {
        QFETCH(int, closed);
        QFETCH(bool, pointerOnTheGap);
        Manager m;
        QPoint pointer(0, 0);
        m.manager.SetPointerSourceForTesting([&pointer] { return pointer; });
        QList<TAlertWindow*> windows;
        for (int i = 0; i < 3; ++i)
            windows << m.Show(QString::number(i));
        QList<QRect> places;
        for (TAlertWindow* window : windows)
            places << window->Popup()->geometry();

        pointer = places[closed].center();
        m.manager.Close(windows[closed]);
        if (!pointerOnTheGap)
            pointer = places[closed + 1].center();
        QTest::qWait(400);
        for (int i = 0; i < 3; ++i)
            if (i != closed)
                QCOMPARE(windows[i]->Popup()->geometry(), places[i]);
        TAlertWindow* arriving = m.Show(QStringLiteral("new"));
        QVERIFY(arriving->Popup()->geometry().bottom() < places[2].top());

        pointer = QPoint(0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(windows[2]->Popup()->geometry(), places[1], 2000);
        QCOMPARE(windows[closed == 0 ? 1 : 0]->Popup()->geometry(), places[0]);
        QCOMPARE(arriving->Popup()->geometry(), places[2]);
    }

    // The window is as tall as its text needs, from the usual 100 up to a limit; beyond the
    // limit the text is cut with an ellipsis and the whole of it shows in a tooltip.
    void windowGrowsWithItsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grows");
        QTest::addColumn<bool>("cut");
        const QString sentence = QStringLiteral("Pick up the parcel at the post office. ");
        QTest::newRow("short") << QStringLiteral("tea") << false << false;
        QTest::newRow("several lines") << sentence.repeated(8) << true << false;
        QTest::newRow("one long word") << QStringLiteral("x").repeated(200) << true << false;
        QTest::newRow("line breaks") << QStringLiteral("a\nb\nc\nd\ne\nf") << true << false;
        QTest::newRow("too long") << sentence.repeated(40) << true << true;
    }
    void windowGrowsWithItsText() {
        QFETCH(QString, text);
        QFETCH(bool, grows);
        QFETCH(bool, cut);
        Manager m;
        TAlertPopup* popup = m.Show(text)->Popup();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QCOMPARE(popup->width(), TAlertPopup::PopupWidth);
        QCOMPARE(popup->height() > TAlertPopup::PopupHeight, grows);
        QVERIFY(popup->height() <= TAlertPopup::MaxPopupHeight);
        QCOMPARE(popup->TextCut(), cut);
        // every line drawn lies whole inside the text's room
        const QLabel* label = popup->TextLabel();
        const QFontMetrics metrics(label->font());
        const QStringList lines = label->text().split(u'\n');
        QVERIFY(lines.size() * metrics.lineSpacing() <= label->contentsRect().height());
        for (const QString& line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(),
                     qPrintable(line));
        QVERIFY(popup->rect().contains(label->geometry()));
        if (cut) {
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            QCOMPARE(popup->toolTip(), text);
            // as tall as whole lines allow
            QVERIFY(popup->height() > TAlertPopup::MaxPopupHeight - metrics.lineSpacing());
        } else {
            QCOMPARE(QString(label->text()).remove(u'\n').remove(u' '),
                     QString(text).remove(u'\n').remove(u' '));
            QVERIFY(popup->toolTip().isEmpty());
        }
        // tall windows stack as well as short ones
        const QRect below = popup->geometry();
        const QRect above = m.Show(text)->Popup()->geometry();
        QVERIFY(above.bottom() < below.top());
        QVERIFY(Area.contains(above));
    }

    // The pin button looks different while the window is pinned.
    void pinButtonShowsThePinnedState() {
        Manager m;
        TAlertWindow* window = m.Show(QStringLiteral("1"));
        QAbstractButton* pin = window->Popup()->PinButton();
        QVERIFY(QTest::qWaitForWindowExposed(window->Popup()));
        const QImage free = pin->grab().toImage();
        QTest::mouseClick(pin, Qt::LeftButton);
        QVERIFY(window->Pinned());
        const QImage pinned = pin->grab().toImage();
        QVERIFY(free != pinned);
        QTest::mouseClick(pin, Qt::LeftButton);
        QCOMPARE(pin->grab().toImage(), free);
    }

    void appearingLeavesTheFocusAlone() {
        QWidget typing;
        auto* edit = new QLineEdit(&typing);
        typing.show();
        typing.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&typing));
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        Manager m;
        TAlertPopup* popup = m.Show(QStringLiteral("1"))->Popup();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), &typing);
        QCOMPARE(QApplication::focusWidget(), edit);
        // nor does a click on it
        QTest::mouseClick(popup->PinButton(), Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(QApplication::activeWindow(), &typing);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(popup->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    }
};

QTEST_MAIN(TestAlertWindows)
#include "test_alertwindows.moc"
