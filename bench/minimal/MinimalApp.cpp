// The minimal Qt program of the start-up benchmark: a hidden main window with a tab widget and a
// table view over the alert file, a tray icon and a 15-second timer that tells the view every
// row changed. "/f" as the first argument shows the window at start, as Corvane does.

#include "MinimalModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = args.size() > 2 ? args[2] : QStringLiteral("alert.data");

    TMinimalModel model;
    model.Load(path);

    QMainWindow window;
    auto* tabs = new QTabWidget(&window);
    auto* view = new QTableView;
    view->setModel(&model);
    tabs->addTab(view, QStringLiteral("Alerts"));
    window.setCentralWidget(tabs);
    window.resize(600, 400);

    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();

    QTimer timer;
    timer.setInterval(15000);
    QObject::connect(&timer, &QTimer::timeout, &model, &TMinimalModel::EveryRowChanged);
    timer.start();

    if (args.size() > 1 && args[1] == QStringLiteral("/f"))
        window.show();
    return QApplication::exec();
}
