// The warning sound of this system: it plays, with ALSA writing into a file in place of a sound
// card, and a burst of requests neither holds the caller nor stops the sound from coming.

#include "core/platform/Sound.h"
#include "platform/Backends.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void burstOfRequestsPlays() {
        QTemporaryDir dir;
        const QString wav = dir.filePath(QStringLiteral("sound.wav"));
        QFile config(QDir::home().filePath(QStringLiteral(".asoundrc")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("pcm.!default { type file; slave.pcm \"null\"; file \"%1\"; "
                                    "format \"wav\" }\n")
                         .arg(wav)
                         .toUtf8());
        config.close();

        std::unique_ptr<platform::Sound> sound = platform::CreateSound();
        for (int i = 0; i < 1000; ++i)
            sound->PlayExclamation();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(wav).size() > 44, 10000);
        sound.reset();
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
