// The warning sound of this system: it plays, with ALSA writing into a file in place of a sound
// card, and a burst of requests neither holds the caller nor stops the sound from coming. The
// sound may go (as at the program's end) while it plays, again and again, without a crash.

#include "core/platform/Sound.h"
#include "platform/Backends.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Sends the default sound device into a file.
bool SoundIntoFile(const QString& wav) {
    QFile config(QDir::home().filePath(QStringLiteral(".asoundrc")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("pcm.!default { type file; slave.pcm \"null\"; file \"%1\"; "
                                "format \"wav\" }\n")
                     .arg(wav)
                     .toUtf8());
    return true;
}
} // namespace

class TestSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ALSA reads its configuration once for the process: one file for every test.
    void initTestCase() { QVERIFY(SoundIntoFile(Wav())); }

    void burstOfRequestsPlays() {
        const QString wav = Wav();
        QFile::remove(wav);
        std::unique_ptr<platform::Sound> sound = platform::CreateSound();
        for (int i = 0; i < 1000; ++i)
            sound->PlayExclamation();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44, 10000);
        sound.reset();
    }

    // The sound goes as soon as a sound has started: libcanberra's own thread for it may still
    // be finishing, and must not find its code gone.
    void goesWhilePlaying() {
        const QString wav = Wav();
        for (int round = 0; round < 30; ++round) {
            QFile::remove(wav);
            std::unique_ptr<platform::Sound> sound = platform::CreateSound();
            sound->PlayExclamation();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(wav), 10000);
            sound.reset();
        }
    }

private:
    QString Wav() const { return FDir.filePath(QStringLiteral("sound.wav")); }
    QTemporaryDir FDir;
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
