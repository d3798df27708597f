/*
 * Carries out a later start's request in the running copy. ReceiveRequest queues the request's
 * action on the main window's event loop, and any action not named in the switch brings the window
 * to the front.
 */
#include "app/RunningCopy.h"

#include "gui/MainFrm.h"

#include <QTimer>

void ShowInFront(TMainForm& form) {
    form.ShowNormalInFront();
}

bool ReceiveRequest(TMainForm& form, const CommandLine& request) {
    if (form.Ended())
        return false;
    // The request is captured by copy, so the queued call does not depend on the caller's object
    // living on.
    QTimer::singleShot(0, &form, [&form, request] {
        // The program may have begun ending between queueing and running.
        if (form.Ended())
            return;
        switch (request.action) {
        case CommandLine::Action::Add:
            form.AddTimerAlert(request.minutes, request.subject);
            break;
        case CommandLine::Action::Toggle:
            form.WMShowHide();
            break;
        case CommandLine::Action::NewTimer:
            form.WMAddTimer();
            break;
        case CommandLine::Action::NewClock:
            form.WMAddClock();
            break;
        default:
            ShowInFront(form);
            break;
        }
    });
    return true;
}
