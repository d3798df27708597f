/*
 * Serialises every save through one mutex, condition variable, queue of waiting saves and busy
 * flag, so that only one write runs at a time. Submit queues a save for Run on the background
 * thread, which writes the oldest with the lock released and posts the outcome back as a signal.
 * Write waits its turn, drops a waiting save of the same file, writes on the calling thread and
 * rethrows any error. A failed save that had to keep the original passes that duty through
 * FKeepOwed to the next save of that file.
 */
#include "core/SaveWriter.h"

#include "core/Errors.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// Two saves are of one file when their paths name the same place.
bool SameFile(const QString& a, const QString& b) {
    // Equal strings match at once; otherwise absolute paths are compared, so "a.dat" and "./a.dat"
    // are one file.
    return a == b || QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The text the error box shows for a failed write.
QString MessageOf(const std::exception_ptr& error) {
    // The error is rethrown to recover its type. The program's Exception gives its message, a
    // standard exception its what() decoded as local 8-bit, and anything else a fixed text.
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Stream write error");
    }
}
} // namespace

TSaveWriter::TSaveWriter(QObject* parent) : TSaveWriter(&TAlertList::WriteSave, parent) {}

TSaveWriter::TSaveWriter(WriteFunction write, QObject* parent)
    : QObject(parent), FWrite(std::move(write)), FThread([this] { Run(); }) {}

TSaveWriter::~TSaveWriter() {
    {
        // FStopping is set under the lock so Run's wait cannot miss it; join then waits for Run to
        // end.
        const std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TSaveWriter::Submit(TAlertFileSave save) {
    {
        const std::lock_guard lock(FMutex);
        // Dropping the waiting save of the same file first keeps one save per file. The new save
        // goes to the back, so waiting [A, B] plus a new A gives [B, A].
        ReplaceWaiting(save);
        FWaiting.push_back(std::move(save));
    }
    FChanged.notify_all();
}

void TSaveWriter::Write(TAlertFileSave save) {
    {
        std::unique_lock lock(FMutex);
        // The writer's thread starts no waiting save meanwhile: this one replaces it.
        ++FCallersWaiting;
        FChanged.wait(lock, [this] { return !FBusy; });
        --FCallersWaiting;
        // Only a waiting save of the same file is dropped; saves of other files stay queued for
        // Run.
        ReplaceWaiting(save);
        TakeTurn(save);
    }
    // The write runs unlocked, so Submit, Idle and Discard do not block on it.
    const std::exception_ptr error = WriteOne(save);
    {
        const std::lock_guard lock(FMutex);
        EndTurn(save, error != nullptr);
    }
    FChanged.notify_all();
    // The error is raised only after the turn is given back and waiters are woken.
    if (error)
        std::rethrow_exception(error);
}

void TSaveWriter::Flush() {
    std::unique_lock lock(FMutex);
    // This relies on each EndTurn being followed by notify_all.
    FChanged.wait(lock, [this] { return FWaiting.empty() && !FBusy; });
}

void TSaveWriter::Discard() {
    const std::lock_guard lock(FMutex);
    FWaiting.clear();
}

bool TSaveWriter::Idle() const {
    const std::lock_guard lock(FMutex);
    return FWaiting.empty() && !FBusy;
}

void TSaveWriter::Run() {
    std::unique_lock lock(FMutex);
    for (;;) {
        const auto mayStart = [this] {
            return !FWaiting.empty() && !FBusy && FCallersWaiting == 0;
        };
        FChanged.wait(lock, [&] { return mayStart() || FStopping; });
        // A save that may start is taken even while stopping, so the loop ends only once none can
        // start.
        if (!mayStart()) {
            if (FStopping)
                break;
            continue;
        }
        TAlertFileSave save = std::move(FWaiting.front());
        FWaiting.erase(FWaiting.begin());
        TakeTurn(save);
        lock.unlock();
        const std::exception_ptr error = WriteOne(save);
        lock.lock();
        EndTurn(save, error != nullptr);
        FChanged.notify_all();
        // The outcome goes to this object's own thread; should the object be gone by then, the
        // call goes with it.
        QMetaObject::invokeMethod(
            this,
            [this, message = error ? MessageOf(error) : std::optional<QString>()] {
                // The message is built on the writer's thread before posting. Failed is emitted if
                // one exists, otherwise Written.
                if (message)
                    Q_EMIT Failed(*message);
                else
                    Q_EMIT Written();
            },
            Qt::QueuedConnection);
    }
}

void TSaveWriter::ReplaceWaiting(TAlertFileSave& save) {
    const auto same = std::find_if(FWaiting.begin(), FWaiting.end(), [&](const TAlertFileSave& w) {
        return SameFile(w.path, save.path);
    });
    if (same == FWaiting.end())
        return;
    // If either save asked to keep the original, the survivor keeps it.
    save.keepOriginal |= same->keepOriginal;
    FWaiting.erase(same);
}

void TSaveWriter::TakeTurn(TAlertFileSave& save) {
    FBusy = true;
    // At most one owed entry is taken per turn.
    for (qsizetype i = 0; i < FKeepOwed.size(); ++i)
        if (SameFile(FKeepOwed[i], save.path)) {
            save.keepOriginal = true;
            FKeepOwed.removeAt(i);
            break;
        }
}

std::exception_ptr TSaveWriter::WriteOne(const TAlertFileSave& save) {
    try {
        FWrite(save);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void TSaveWriter::EndTurn(const TAlertFileSave& save, bool failed) {
    FBusy = false;
    // The path is recorded so that TakeTurn gives the next save of this file keepOriginal.
    if (failed && save.keepOriginal)
        FKeepOwed.append(save.path);
}
