// The X11 keyboard hook on a real X server of its own (Xvfb): key chords typed through XTest,
// by key name, reach the hook as the hotkeys they are. This is where the hook's own reading of
// the keyboard map (which keycodes are the left and right Shift and F1 to F3) shows.

#include "core/platform/KeyboardHook.h"
#include "platform/Backends.h"

#include <QProcess>
#include <QTest>
#include <memory>

// Xlib's macros clash with Qt's names: include it after Qt.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
} // namespace

class TestX11Hook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The server picks a free display itself and writes its number once it is ready.
        FServer.setProgram(QStringLiteral("Xvfb"));
        FServer.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        FServer.setStandardErrorFile(QProcess::nullDevice());
        FServer.start();
        QVERIFY2(FServer.waitForStarted(), "Xvfb does not start (package xvfb)");
        QTRY_VERIFY_WITH_TIMEOUT(FServer.canReadLine(), 20000);
        const QByteArray display = ':' + FServer.readLine().trimmed();
        qputenv("DISPLAY", display);
        FTyping.reset(XOpenDisplay(display.constData()));
        QVERIFY(FTyping);

        FHook = platform::CreateKeyboardHook();
        QVERIFY(FHook->Install([this](int message) { FMessages.append(message); }));
    }

    void cleanupTestCase() {
        if (FHook)
            FHook->Remove();
        FTyping.reset();
        FServer.kill();
        FServer.waitForFinished();
    }

    void chordsReachTheHookAsHotkeys_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("messages");
        auto keys = [](const char* names) {
            return QString::fromLatin1(names).split(u' ');
        };
        QTest::newRow("left Shift + F1") << keys("Shift_L F1") << QList<int>{1135};
        QTest::newRow("left Shift + F2") << keys("Shift_L F2") << QList<int>{1136};
        QTest::newRow("left Shift + F3") << keys("Shift_L F3") << QList<int>{1137};
        QTest::newRow("Ctrl + left Shift + F3") << keys("Control_L Shift_L F3") << QList<int>{1137};
        QTest::newRow("right Shift + F1") << keys("Shift_R F1") << QList<int>{};
        QTest::newRow("right Shift + F2") << keys("Shift_R F2") << QList<int>{};
        QTest::newRow("left Shift + F4") << keys("Shift_L F4") << QList<int>{};
        QTest::newRow("left Shift + F12") << keys("Shift_L F12") << QList<int>{};
        QTest::newRow("F1 alone") << keys("F1") << QList<int>{};
        QTest::newRow("left Shift + A") << keys("Shift_L a") << QList<int>{};
    }
    void chordsReachTheHookAsHotkeys() {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, messages);
        FMessages.clear();
        Chord(keys);
        // A chord that must show nothing is followed by one that shows a window; once that
        // arrives, every key event before it has been seen.
        Chord({QStringLiteral("Shift_L"), QStringLiteral("F1")});
        messages.append(1135);
        QTRY_COMPARE_WITH_TIMEOUT(FMessages.size(), messages.size(), 10000);
        QCOMPARE(FMessages, messages);
    }

private:
    // Presses the keys in order and releases them in reverse, as one person types a chord.
    void Chord(const QStringList& names) {
        QList<KeyCode> codes;
        for (const QString& name : names) {
            const KeySym keysym = XStringToKeysym(name.toLatin1().constData());
            const KeyCode code = XKeysymToKeycode(FTyping.get(), keysym);
            QVERIFY2(code != 0, qPrintable(name));
            codes.append(code);
        }
        for (const KeyCode code : codes)
            XTestFakeKeyEvent(FTyping.get(), code, True, CurrentTime);
        for (auto code = codes.crbegin(); code != codes.crend(); ++code)
            XTestFakeKeyEvent(FTyping.get(), *code, False, CurrentTime);
        XSync(FTyping.get(), False);
    }

    QProcess FServer;
    std::unique_ptr<Display, DisplayCloser> FTyping; // the connection that types
    std::unique_ptr<platform::KeyboardHook> FHook;
    QList<int> FMessages;
};

QTEST_GUILESS_MAIN(TestX11Hook)
#include "test_x11_hook.moc"
