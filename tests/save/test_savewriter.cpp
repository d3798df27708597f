// The one writer of the data file: saves land in the order they were made, whether written in the
// background or by a caller who waits, from one thread or two; a waiting save gives way to a newer
// one; the duty to keep an original file is never lost on the way; a waiting save is written
// before the writer goes.

#include "AlertFiles.h"
#include "core/Errors.h"
#include "core/SaveWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
using fixture::ReadAll;

// What a test's write function saw: each save's bytes and whether it carried the duty to keep
// the original, in the order they were written. A gate can hold the writing of saves whose
// bytes start with "hold".
class WriteLog {
public:
    void Record(const TAlertFileSave& save) {
        std::unique_lock lock(FMutex);
        if (save.bytes.startsWith("hold")) {
            FHeld = true;
            FChanged.notify_all();
            FChanged.wait(lock, [this] { return FOpen; });
        }
        FWritten.append(QString::fromLatin1(save.bytes));
        FKept.append(save.keepOriginal);
    }
    void WaitUntilHeld() {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return FHeld; });
    }
    void Open() {
        const std::lock_guard lock(FMutex);
        FOpen = true;
        FChanged.notify_all();
    }
    QStringList Written() {
        const std::lock_guard lock(FMutex);
        return FWritten;
    }
    QList<bool> Kept() {
        const std::lock_guard lock(FMutex);
        return FKept;
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FHeld = false;
    bool FOpen = false;
    QStringList FWritten;
    QList<bool> FKept;
};

TAlertFileSave Save(const QString& path, const QByteArray& bytes, bool keep = false) {
    return TAlertFileSave{path, bytes, keep};
}

// Opens the gate a little after the caller has started to wait on it, from another thread.
std::thread OpenSoon(WriteLog& log) {
    return std::thread([&log] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        log.Open();
    });
}
} // namespace

class TestSaveWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Many saves of growing generations, written in the background and by waiting callers on
    // this thread or another, to a real file with a random pause in each write: the generations
    // land in increasing order and the file ends with the newest.
    void newerNeverOvertaken_data() {
        QTest::addColumn<bool>("waitingWrites");
        QTest::addColumn<bool>("fromAnotherThread");
        QTest::newRow("background only") << false << false;
        QTest::newRow("background and waiting, one thread") << true << false;
        QTest::newRow("background here, waiting on another thread") << true << true;
    }
    void newerNeverOvertaken() {
        QFETCH(bool, waitingWrites);
        QFETCH(bool, fromAnotherThread);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alert.data"));
        std::mutex order;
        int lastLanded = -1;
        bool overtaken = false;
        TSaveWriter writer([&](const TAlertFileSave& save) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(QRandomGenerator::global()->bounded(2000)));
            TAlertList::WriteSave(save);
            const std::lock_guard lock(order);
            const int generation = save.bytes.toInt();
            overtaken |= generation <= lastLanded;
            lastLanded = generation;
        });
        // Generations are made under one counter, as a list's saves are made one after another.
        std::mutex making;
        int generation = 0;
        auto next = [&] {
            const std::lock_guard lock(making);
            return Save(path, QByteArray::number(++generation));
        };
        // Making a save and handing it over happen together, as on the list's own thread.
        std::mutex handing;
        std::thread other;
        if (fromAnotherThread)
            other = std::thread([&] {
                for (int i = 0; i < 50; ++i) {
                    const std::lock_guard lock(handing);
                    writer.Write(next());
                }
            });
        for (int i = 0; i < 200; ++i) {
            const std::lock_guard lock(handing);
            if (waitingWrites && !fromAnotherThread && i % 7 == 3)
                writer.Write(next());
            else
                writer.Submit(next());
        }
        if (other.joinable())
            other.join();
        writer.Flush();
        QVERIFY(!overtaken);
        QCOMPARE(lastLanded, generation);
        QCOMPARE(ReadAll(path), QByteArray::number(generation));
    }

    // While one save is written, a second waits, a third replaces it, and a caller who waits for
    // a fourth drops the third: the first and the fourth are written, nothing else. The duty to
    // keep the original that the dropped saves carried goes to the fourth.
    void waitingSavesGiveWayToNewer() {
        WriteLog log;
        TSaveWriter writer([&](const TAlertFileSave& save) { log.Record(save); });
        const QString path = QStringLiteral("/nowhere/alert.data");
        writer.Submit(Save(path, "hold 1"));
        log.WaitUntilHeld();
        writer.Submit(Save(path, "2", true));
        writer.Submit(Save(path, "3"));
        std::thread opener = OpenSoon(log);
        writer.Write(Save(path, "4"));
        opener.join();
        writer.Flush();
        QCOMPARE(log.Written(), (QStringList{QStringLiteral("hold 1"), QStringLiteral("4")}));
        QCOMPARE(log.Kept(), (QList<bool>{false, true}));
    }

    // A save of another file does not replace a waiting save: both are written.
    void savesOfTwoFilesBothLand() {
        WriteLog log;
        TSaveWriter writer([&](const TAlertFileSave& save) { log.Record(save); });
        writer.Submit(Save(QStringLiteral("/a/alert.data"), "hold a"));
        log.WaitUntilHeld();
        writer.Submit(Save(QStringLiteral("/b/alert.data"), "b"));
        writer.Submit(Save(QStringLiteral("/c/alert.data"), "c"));
        log.Open();
        writer.Flush();
        QCOMPARE(log.Written(),
                 (QStringList{QStringLiteral("hold a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    // A save that was to keep the original file fails: the next save of that file keeps it,
    // whether it is written in the background or by a waiting caller; a save of another file
    // does not.
    void dutyToKeepOutlivesAFailedWrite_data() {
        QTest::addColumn<bool>("nextWaits");
        QTest::newRow("next in the background") << false;
        QTest::newRow("next by a waiting caller") << true;
    }
    void dutyToKeepOutlivesAFailedWrite() {
        QFETCH(bool, nextWaits);
        WriteLog log;
        TSaveWriter writer([&](const TAlertFileSave& save) {
            log.Record(save);
            if (save.bytes == "fails")
                throw EWriteError();
        });
        const QString path = QStringLiteral("/nowhere/alert.data");
        QSignalSpy failed(&writer, &TSaveWriter::Failed);
        writer.Submit(Save(path, "fails", true));
        writer.Flush();
        writer.Submit(Save(QStringLiteral("/elsewhere/alert.data"), "other"));
        writer.Flush();
        if (nextWaits)
            writer.Write(Save(path, "next"));
        else
            writer.Submit(Save(path, "next"));
        writer.Flush();
        QCOMPARE(log.Kept(), (QList<bool>{true, false, true}));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("Stream write error"));
    }

    // Outcomes: a background save reports Written or Failed (with the error's message) on the
    // writer's own thread; a waiting caller gets the error itself, of its own type.
    void outcomes() {
        TSaveWriter writer([](const TAlertFileSave& save) {
            if (save.bytes == "fails")
                throw EFCreateError(save.path, QStringLiteral("No space left on device"));
        });
        QSignalSpy written(&writer, &TSaveWriter::Written);
        QSignalSpy failed(&writer, &TSaveWriter::Failed);
        writer.Submit(Save(QStringLiteral("/x"), "works"));
        writer.Flush();
        QTRY_COMPARE(written.size(), 1);
        writer.Submit(Save(QStringLiteral("/x"), "fails"));
        writer.Flush();
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(),
                 QStringLiteral("Cannot create file \"/x\". No space left on device"));
        QVERIFY_THROWS_EXCEPTION(EFCreateError, writer.Write(Save(QStringLiteral("/x"), "fails")));
        QCOMPARE(written.size(), 1);
        QCOMPARE(failed.size(), 1);
    }

    // The writer goes while a save is being written and another waits: both are written before
    // its thread ends. A dropped save is not.
    void waitingSaveWrittenBeforeTheWriterGoes_data() {
        QTest::addColumn<bool>("discard");
        QTest::newRow("kept") << false;
        QTest::newRow("discarded") << true;
    }
    void waitingSaveWrittenBeforeTheWriterGoes() {
        QFETCH(bool, discard);
        WriteLog log;
        {
            TSaveWriter writer([&](const TAlertFileSave& save) { log.Record(save); });
            writer.Submit(Save(QStringLiteral("/x"), "hold 1"));
            log.WaitUntilHeld();
            writer.Submit(Save(QStringLiteral("/x"), "2"));
            if (discard)
                writer.Discard();
            QVERIFY(!writer.Idle());
            log.Open();
        }
        QStringList expected{QStringLiteral("hold 1")};
        if (!discard)
            expected.append(QStringLiteral("2"));
        QCOMPARE(log.Written(), expected);
    }
};

QTEST_GUILESS_MAIN(TestSaveWriter)
#include "test_savewriter.moc"
