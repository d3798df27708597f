#pragma once
// Drives the alert dialog as a person would while its modal loop runs: the steps run once the
// dialog is open, on the open dialog that NewAlertFrm names.

#include "gui/InputReminder.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

// Schedules the steps for the next dialog that opens. A dialog that the steps leave open (a step
// failed, say) is cancelled, so that the test ends instead of waiting for a person.
inline void WhenDialogOpens(std::function<void(TNewAlertFrm&)> steps) {
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QPointer<TNewAlertFrm> dialog = NewAlertFrm;
        QVERIFY2(dialog, "no alert dialog is open");
        QVERIFY(dialog->isVisible());
        steps(*dialog);
        QTimer::singleShot(0, [dialog] {
            if (dialog && dialog->isVisible()) {
                dialog->reject();
                QFAIL("the steps left the dialog open");
            }
        });
    });
}
