#pragma once
// Tells the program that the user's session is ending (log-off, shut-down, or the process being
// asked to terminate), so that the alert list can be saved first.

#include <QObject>

namespace platform {

class SessionEnd : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void EndRequested();
};

} // namespace platform
