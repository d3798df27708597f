/*
 * A single-shot timer gathers changes into one automatic save, prepared on this thread and
 * submitted to the writer. The writer's signals clear or set the once-only error box flag and end
 * in AutomaticSaveEnded.
 */
#include "gui/AutoSave.h"

#include "core/AlertBook.h"
#include "core/Errors.h"
#include "gui/Boxes.h"

#include <QDebug>

TAutoSave::TAutoSave(std::function<TAlertFileSave()> prepare, QObject* parent)
    : QObject(parent), FPrepare(std::move(prepare)), FWriter(&TAlertBook::WriteSave) {
    FDelay.setSingleShot(true);
    FDelay.setInterval(DelayMs);
    connect(&FDelay, &QTimer::timeout, this, &TAutoSave::SaveInBackground);
    connect(&FWriter, &TSaveWriter::Written, this, [this] {
        FFailureShown = false;
        Q_EMIT AutomaticSaveEnded(true);
    });
    connect(&FWriter, &TSaveWriter::Failed, this, &TAutoSave::AutomaticSaveFailed);
}

TAutoSave::~TAutoSave() {
    // Only a change whose delay is still running is saved here.
    if (FStopped || !FDelay.isActive())
        return;
    FDelay.stop();
    // The event loop has ended or is about to: there is no one to show a box to.
    try {
        FWriter.Write(FPrepare());
    } catch (const Exception& error) {
        qWarning().noquote() << ErrorBoxText(error.Message());
    }
}

void TAutoSave::ListChanged() {
    // A running delay is not restarted, so further changes cannot push the save back.
    if (!FStopped && !FDelay.isActive())
        FDelay.start();
}

void TAutoSave::SaveNow() {
    // The timer stops first, so this save stands in for the automatic one. When Write throws, the
    // flag keeps its value.
    FDelay.stop();
    FWriter.Write(FPrepare());
    FFailureShown = false;
}

void TAutoSave::Stop() {
    FStopped = true;
    FDelay.stop();
    FWriter.Discard();
}

bool TAutoSave::Pending() const {
    return FDelay.isActive() || !FWriter.Idle();
}

void TAutoSave::SaveInBackground() {
    try {
        // FPrepare can throw before the writer gets anything; that failure goes the same way as a
        // failed write.
        FWriter.Submit(FPrepare());
    } catch (const Exception& error) {
        AutomaticSaveFailed(error.Message());
    }
}

void TAutoSave::AutomaticSaveFailed(const QString& message) {
    if (!FFailureShown) {
        FFailureShown = true;
        Boxes::ShowError(message);
    }
    Q_EMIT AutomaticSaveEnded(false);
}
