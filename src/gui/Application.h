#pragma once
// The application object. An error that leaves an event handler ends only that handler: it is
// shown in the standard error box and the program carries on.

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
