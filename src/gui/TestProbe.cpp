#include "gui/TestProbe.h"

#include "core/AlertDataSource.h"
#include "gui/MainFrm.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>

namespace {
QString RectText(const QRect& rect) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString Describe(TMainForm& window) {
    QStringList lines;
    lines << QStringLiteral("visible=%1").arg(window.isVisible() ? 1 : 0)
          << QStringLiteral("title=%1").arg(window.windowTitle())
          << QStringLiteral("frame=%1").arg(RectText(window.frameGeometry()))
          << QStringLiteral("trayIcon=%1")
                 .arg(window.TrayIcom ? RectText(window.TrayIcom->geometry()) : QString())
          << QStringLiteral("alertWindows=%1").arg(window.AlertWndManager->Count())
          << QStringLiteral("autostart=%1").arg(window.cbxAutostart->isChecked() ? 1 : 0);
    const QWidget* modal = QApplication::activeModalWidget();
    lines << QStringLiteral("modal=%1").arg(modal ? modal->windowTitle() : QString());
    if (const QAbstractItemModel* model = window.cxAlarmView->model()) {
        lines << QStringLiteral("rows=%1").arg(model->rowCount());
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
    return lines.join(u'\n') + u'\n';
}
} // namespace

void TestProbe::StartIfRequested(TMainForm& window) {
    const QString path = qEnvironmentVariable("CORVANE_STATE_FILE");
    if (path.isEmpty())
        return;
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, &window, [&window, path] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(Describe(window).toUtf8());
            file.commit();
        }
    });
    timer->start(200);
}
