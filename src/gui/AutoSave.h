#pragma once
// The saves of the alert list. A change to the list is saved about a second later without
// holding the user interface: the list's bytes are made here, on the user interface's thread,
// which takes a few milliseconds even for long lists, and the writer's thread writes them. The
// saves whose caller waits for the outcome (the save command, the quit, the end of the session)
// go through the same writer, so every save lands in the order it was made.
//
// A failed automatic save shows the error box once; further failures stay quiet until a save
// has succeeded again.

#include "core/SaveWriter.h"

#include <QObject>
#include <QTimer>
#include <functional>

class TAutoSave : public QObject {
    Q_OBJECT
public:
    // How long after a change its automatic save starts. Changes made meanwhile join that save,
    // so a stream of changes is saved at least once a second.
    static constexpr int DelayMs = 1000;

    // `prepare` makes a save of the list as it is at the moment of the call.
    explicit TAutoSave(std::function<TAlertFileSave()> prepare, QObject* parent = nullptr);
    // A change whose save is still to come is saved before the writer ends; call while the list
    // is still there.
    ~TAutoSave() override;
    TAutoSave(const TAutoSave&) = delete;
    TAutoSave& operator=(const TAutoSave&) = delete;

    // The list changed: its automatic save follows after the delay.
    void ListChanged();
    // Saves the list now and returns once it is written, after any save still being written;
    // raises the error. The automatic save still to come is no longer needed.
    void SaveNow();
    // Nothing is saved from now on; a save still to come is dropped (the program ends without
    // saving).
    void Stop();
    // Whether a change still waits for its automatic save to be made or written.
    bool Pending() const;

Q_SIGNALS:
    // An automatic save has ended, written or failed (after its error box, if it showed one).
    void AutomaticSaveEnded(bool written);

private:
    void SaveInBackground();
    void AutomaticSaveFailed(const QString& message);

    std::function<TAlertFileSave()> FPrepare;
    QTimer FDelay;
    TSaveWriter FWriter;
    bool FFailureShown = false;
    bool FStopped = false;
};
