// The automatic save: changes close together make one save; a change still to come is written
// when the program ends, unless the program ends without saving; a failed automatic save shows
// the error box once, and again only after a save has succeeded.

#include "core/Errors.h"
#include "gui/AutoSave.h"
#include "gui/Boxes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Stands for the list: each save it makes holds the number of saves made so far.
struct SaveSource {
    QString path;
    int made = 0;
    TAlertFileSave operator()() { return TAlertFileSave{path, QByteArray::number(++made), false}; }
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Waits, with a generous limit, for the next automatic save to end; whether it was written.
bool NextSaveWritten(QSignalSpy& ended) {
    const qsizetype before = ended.size();
    if (!ended.wait(30000) && ended.size() == before)
        return false;
    return ended.last().at(0).toBool();
}
} // namespace

class TestAutoSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        FErrors.clear();
        Boxes::SetAnswererForTesting({[this](const QString& text) { FErrors.append(text); }, {}});
    }
    void cleanup() { Boxes::SetAnswererForTesting({}); }

    // Several changes in a row make one save, with all of them; a save made and waited for in the
    // meantime takes the automatic one's place.
    void changesCloseTogetherMakeOneSave_data() {
        QTest::addColumn<bool>("saveNow");
        QTest::newRow("automatic") << false;
        QTest::newRow("save command before the automatic save") << true;
    }
    void changesCloseTogetherMakeOneSave() {
        QFETCH(bool, saveNow);
        QTemporaryDir dir;
        SaveSource source{dir.filePath(QStringLiteral("alert.data"))};
        TAutoSave save([&] { return source(); });
        QSignalSpy ended(&save, &TAutoSave::AutomaticSaveEnded);
        QVERIFY(!save.Pending());
        for (int i = 0; i < 3; ++i)
            save.ListChanged();
        QVERIFY(save.Pending());
        if (saveNow) {
            save.SaveNow();
            QVERIFY(!save.Pending());
        } else {
            QVERIFY(NextSaveWritten(ended));
        }
        QCOMPARE(source.made, 1);
        QCOMPARE(ReadAll(source.path), QByteArray("1"));
        QTRY_VERIFY(!save.Pending());
    }

    // The program ends with a change whose save is still to come: it is written then, unless the
    // program ends without saving.
    void changeStillToComeAtTheEnd_data() {
        QTest::addColumn<bool>("withoutSaving");
        QTest::newRow("written") << false;
        QTest::newRow("ends without saving") << true;
    }
    void changeStillToComeAtTheEnd() {
        QFETCH(bool, withoutSaving);
        QTemporaryDir dir;
        SaveSource source{dir.filePath(QStringLiteral("alert.data"))};
        {
            TAutoSave save([&] { return source(); });
            save.ListChanged();
            if (withoutSaving)
                save.Stop();
        }
        QCOMPARE(ReadAll(source.path), withoutSaving ? QByteArray("(none)") : QByteArray("1"));
    }

    // Automatic saves fail again and again: one error box. A save that succeeds (automatic, or
    // one that is waited for) makes the next failure show the box again. A save that is waited
    // for and fails raises its error every time, for its caller to show.
    void failureShownOnceUntilASaveSucceeds_data() {
        QTest::addColumn<bool>("successWaitedFor");
        QTest::newRow("automatic save succeeds in between") << false;
        QTest::newRow("save command succeeds in between") << true;
    }
    void failureShownOnceUntilASaveSucceeds() {
        QFETCH(bool, successWaitedFor);
        QTemporaryDir dir;
        SaveSource source{dir.filePath(QStringLiteral("alert.data"))};
        TAutoSave save([&] { return source(); });
        QSignalSpy ended(&save, &TAutoSave::AutomaticSaveEnded);
        // A folder in the file's place makes every save fail.
        QVERIFY(QDir().mkdir(source.path));
        const QString error =
            QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(source.path);
        for (int i = 0; i < 3; ++i) {
            save.ListChanged();
            QVERIFY(!NextSaveWritten(ended));
        }
        QCOMPARE(FErrors, QStringList{error});
        QVERIFY_THROWS_EXCEPTION(EFCreateError, save.SaveNow());
        save.ListChanged();
        QVERIFY(!NextSaveWritten(ended));
        QCOMPARE(FErrors, QStringList{error});

        QVERIFY(QDir().rmdir(source.path));
        if (successWaitedFor) {
            save.SaveNow();
        } else {
            save.ListChanged();
            QVERIFY(NextSaveWritten(ended));
        }
        QVERIFY(QFile::remove(source.path) && QDir().mkdir(source.path));
        save.ListChanged();
        QVERIFY(!NextSaveWritten(ended));
        QCOMPARE(FErrors, (QStringList{error, error}));
    }

private:
    QStringList FErrors;
};

QTEST_MAIN(TestAutoSave)
#include "test_autosave.moc"
