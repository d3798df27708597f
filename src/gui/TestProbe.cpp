/*
 * Writes a snapshot of what the main window shows to the file named by CORVANE_STATE_FILE, five
 * times a second. StartIfRequested reads that variable and, if it is set, starts a timer owned by
 * the window. On each tick the timer asks TTestProbe::Describe for the text and replaces the file
 * with it. Describe reads the form's members directly and builds one "key=value" line per fact,
 * ending with one line per grid row.
 */
#include "gui/TestProbe.h"

#include "core/AlertDataSource.h"
#include "gui/MainFrm.h"
#include "gui/widgets/AlertPopup.h"
#include "gui/widgets/AlertWindowManager.h"

#include "gui/widgets/GridSorting.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QMessageBox>
#include <QSaveFile>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {
// Formats a rectangle as "x,y,width,height"; for example, QRect(10, 20, 300, 100) gives
// "10,20,300,100".
QString RectText(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

// Reads the main window's parts for the state file; the window lets it in as a friend.
class TTestProbe {
public:
    static QString Describe(TMainForm& window);
};

QString TTestProbe::Describe(TMainForm& window) {
    QStringList lines;
    // Each key here is always written. A missing object gives an empty value, for example
    // "dialog=" when NewAlertFrm is null; otherwise it is "minimized" or "normal".
    lines << QStringLiteral("visible=%1").arg(window.isVisible() ? 1 : 0)
          << QStringLiteral("minimized=%1").arg(window.isMinimized() ? 1 : 0)
          << QStringLiteral("dialog=%1")
                 .arg(NewAlertFrm ? (NewAlertFrm->isMinimized() ? QStringLiteral("minimized")
                                                                : QStringLiteral("normal"))
                                  : QString())
          << QStringLiteral("title=%1").arg(window.windowTitle())
          << QStringLiteral("frame=%1").arg(RectText(window.frameGeometry()))
          << QStringLiteral("trayIcon=%1")
                 .arg(window.TrayIcom ? RectText(window.TrayIcom->geometry()) : QString())
          << QStringLiteral("alertWindows=%1").arg(window.AlertWndManager->Count())
          << QStringLiteral("alertWindowsOnScreen=%1").arg(window.AlertWndManager->VisibleCount())
          << QStringLiteral("autostart=%1").arg(window.cbxAutostart->isChecked() ? 1 : 0);
    lines << QStringLiteral("stayOnTop=%1")
                 .arg(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 1 : 0);
    // the toolbar buttons' places on the screen, for clicking them
    const QToolButton* buttons[] = {window.dxBarButton1, window.dxBarButton2, window.dxBarButton3,
                                    window.dxBarButton4, window.dxBarButton5};
    // A null or hidden button writes no line at all, so a reader must treat a missing key as not
    // on screen. The place is the button's top-left corner mapped to screen coordinates, plus its
    // size.
    for (int i = 0; i < 5; ++i)
        if (buttons[i] && buttons[i]->isVisible())
            lines << QStringLiteral("dxBarButton%1=%2")
                         .arg(i + 1)
                         .arg(RectText(
                             QRect(buttons[i]->mapToGlobal(QPoint(0, 0)), buttons[i]->size())));
    // Where the first alert window's buttons are on the screen, for clicks.
    const TAlertPopup* popup =
        window.AlertWndManager->Count() ? window.AlertWndManager->Items(0)->Popup() : nullptr;
    // Both alertWindowButton0 and alertWindowButton1 are always written. The value is empty when
    // there is no alert window or popup, when WindowButton returns null for that index, or when
    // the button is hidden.
    for (int button = 0; button < 2; ++button) {
        const QWidget* widget = popup ? popup->WindowButton(button) : nullptr;
        lines << QStringLiteral("alertWindowButton%1=%2")
                     .arg(button)
                     .arg(widget && widget->isVisible()
                              ? RectText(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()))
                              : QString());
    }
    // Every alert window on the screen, bottom up: its place, then its text.
    for (int i = 0; i < window.AlertWndManager->Count(); ++i)
        if (const TAlertPopup* shown = window.AlertWndManager->Items(i)->Popup())
            lines << QStringLiteral("alertWindow=%1|%2")
                         .arg(RectText(shown->geometry()),
                              window.AlertWndManager->Items(i)->Text());
    const QWidget* modal = QApplication::activeModalWidget();
    lines << QStringLiteral("modal=%1").arg(modal ? modal->windowTitle() : QString());
    const auto* box = qobject_cast<const QMessageBox*>(modal);
    // Line breaks in the message become spaces, so each key stays on a single line of the file.
    lines << QStringLiteral("modalText=%1").arg(box ? box->text().replace(u'\n', u' ') : QString());
    // The grid keys and the row lines appear only while the view has a model.
    if (const QAbstractItemModel* model = window.cxAlarmView->model()) {
        lines << QStringLiteral("rows=%1").arg(model->rowCount());
        // Where the user is in the grid: its place on the screen, the ID of the row at its top
        // and of the focused row.
        const QWidget* viewport = window.cxAlarmView->viewport();
        lines << QStringLiteral("gridViewport=%1")
                     .arg(viewport->isVisible()
                              ? RectText(
                                    QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()))
                              : QString());
        // rowAt(0) returns -1 when no row lies at the viewport's top, as with an empty grid, and
        // the value is then empty.
        const int top = window.cxAlarmView->rowAt(0);
        lines << QStringLiteral("gridTop=%1")
                     .arg(top >= 0 ? model->index(top, TAlertDataSource::ColumnID).data().toString()
                                   : QString());
        const QModelIndex focused = window.cxAlarmView->currentIndex();
        lines << QStringLiteral("gridFocus=%1")
                     .arg(focused.isValid()
                              ? model->index(focused.row(), TAlertDataSource::ColumnID)
                                    .data()
                                    .toString()
                              : QString());
        // Each row becomes "row=ID|HH:mm|subject"; for example, ID 7 due at 14:05 with subject
        // "Call" gives "row=7|14:05|Call".
        for (int row = 0; row < model->rowCount(); ++row) {
            auto cell = [&](int column) {
                return model->index(row, column).data();
            };
            lines << QStringLiteral("row=%1|%2|%3")
                         .arg(cell(TAlertDataSource::ColumnID).toInt())
                         .arg(cell(TAlertDataSource::ColumnAlarmTime)
                                  .toDateTime()
                                  .toString(QStringLiteral("HH:mm")),
                              cell(TAlertDataSource::ColumnSubject).toString());
        }
    }
    // The final newline makes the last line end like the others.
    return lines.join(u'\n') + u'\n';
}

void TestProbe::StartIfRequested(TMainForm& window) {
    // An unset or empty variable starts nothing, so normal runs have no timer.
    const QString path = qEnvironmentVariable("CORVANE_STATE_FILE");
    if (path.isEmpty())
        return;
    // The timer is the window's child and is deleted with it. The window is also the connection's
    // context, so the lambda's reference to it never outlives it.
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, path] {
        // QSaveFile replaces the target only on commit, so a reader never sees half a snapshot. A
        // failed open skips this tick, and the next tick tries again.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(TTestProbe::Describe(window).toUtf8());
            file.commit();
        }
    });
    // 200 ms gives five snapshots a second.
    timer->start(200);
}
