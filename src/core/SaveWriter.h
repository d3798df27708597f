#pragma once
// The one writer of the data file. Every save goes through it, those written in the background
// (Submit) and those whose caller waits for the outcome (Write), and it writes them one at a time
// in the order they were made, so a list never lands on disk after a newer one.
//
// A background save runs on the writer's own thread. While one is being written, the next waits;
// a save that arrives while another still waits takes its place, since it was made later and
// holds everything the waiting one held. A waiting save is written before the writer goes: its
// destructor writes it, then ends the thread.

#include "core/uDAT.h"

#include <QObject>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TSaveWriter : public QObject {
    Q_OBJECT
public:
    // What writes one save; it raises the program's exceptions. Tests pass one of their own.
    using WriteFunction = std::function<void(const TAlertFileSave&)>;

    explicit TSaveWriter(QObject* parent = nullptr);
    explicit TSaveWriter(WriteFunction write, QObject* parent = nullptr);
    ~TSaveWriter() override;
    TSaveWriter(const TSaveWriter&) = delete;
    TSaveWriter& operator=(const TSaveWriter&) = delete;

    // Hands the save to the writer's thread and returns at once. Its outcome comes back as
    // Written or Failed on the thread this object lives in.
    void Submit(TAlertFileSave save);
    // Writes the save on the calling thread once the save being written, if any, is done; a save
    // that waits is dropped, since this one is newer. Raises the write's error.
    void Write(TAlertFileSave save);
    // Returns once no save waits and none is being written.
    void Flush();
    // Drops the save that waits, if any (the program ends without saving).
    void Discard();
    // Whether no save waits and none is being written.
    bool Idle() const;

Q_SIGNALS:
    // The outcome of a save handed over with Submit.
    void Written();
    void Failed(const QString& message);

private:
    void Run();
    // Drops the waiting save of the same file, if any; `save` takes over its duty to keep the
    // original. Called with the mutex held.
    void ReplaceWaiting(TAlertFileSave& save);
    // Takes the turn to write: the save inherits a duty to keep the original that an earlier
    // failed write left. Called with the mutex held.
    void TakeTurn(TAlertFileSave& save);
    // Writes the save without the mutex held; its error, if any.
    std::exception_ptr WriteOne(const TAlertFileSave& save);
    // Gives the turn back; a failed write leaves its duty to keep the original to the next save.
    void EndTurn(const TAlertFileSave& save, bool failed);

    WriteFunction FWrite;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    // At most one save per file, in the order they arrived.
    std::vector<TAlertFileSave> FWaiting;
    bool FBusy = false;      // a save is being written, here or by a waiting caller
    int FCallersWaiting = 0; // callers of Write waiting for their turn
    bool FStopping = false;
    // The files whose original must still be kept, because the save that was to keep it failed.
    QStringList FKeepOwed;
    std::thread FThread; // last: it starts once everything above exists
};
