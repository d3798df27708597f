// What key events mean for the global hotkeys: the decision on one event, and whole sequences of
// key events through the left Shift's "pressed since last asked" latch.

#include "platform/HotkeyDecision.h"

#include <QHash>
#include <QTest>

using platform::KeyTransition;
namespace vk = platform::vk;

namespace {
constexpr int VkA = 0x41;
constexpr int VkF4 = 0x73;
constexpr int VkHelp = 0x2F;

// Turns an optional message into an int so that one QCOMPARE covers both outcomes. A 0 in the data
// rows therefore means DecideHotkey returned no message.
int MessageOrZero(std::optional<platform::HotkeyMessage> message) {
    return message ? static_cast<int>(*message) : 0;
}

// Maps the key names used in the sequence strings to key codes, through a table built once on the
// first call. An unknown name, such as a misspelt "LShft", stops the whole run with qFatal instead
// of being read as some other key.
int VirtualKeyNamed(const QString& name) {
    static const QHash<QString, int> keys = {
        {QStringLiteral("LShift"), vk::LeftShift},
        {QStringLiteral("RShift"), vk::RightShift},
        {QStringLiteral("LCtrl"), vk::LeftControl},
        {QStringLiteral("RCtrl"), vk::RightControl},
        {QStringLiteral("LAlt"), vk::LeftAlt},
        {QStringLiteral("RAlt"), vk::RightAlt},
        {QStringLiteral("F1"), vk::F1},
        {QStringLiteral("F2"), vk::F2},
        {QStringLiteral("F3"), vk::F3},
        {QStringLiteral("F4"), VkF4},
        {QStringLiteral("A"), VkA},
    };
    const auto found = keys.find(name);
    if (found == keys.end())
        qFatal("unknown key in a test sequence");
    return found.value();
}
} // namespace

class TestHotkeyDecision : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each of the fifteen rows is added for both the down and the up edge with the same expected
    // message, so the decision is checked not to depend on the edge. The edge is part of each row
    // name so that all thirty names stay distinct.
    void decidesOneEvent_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("vkCode");
        QTest::addColumn<bool>("latch");
        QTest::addColumn<int>("message");
        for (const bool up : {false, true}) {
            const char* edge = up ? "up" : "down";
            QTest::addRow("F1 %s, Shift pressed", edge) << up << vk::F1 << true << 1135;
            QTest::addRow("F2 %s, Shift pressed", edge) << up << vk::F2 << true << 1136;
            QTest::addRow("F3 %s, Shift pressed", edge) << up << vk::F3 << true << 1137;
            QTest::addRow("F1 %s, not pressed", edge) << up << vk::F1 << false << 0;
            QTest::addRow("F2 %s, not pressed", edge) << up << vk::F2 << false << 0;
            QTest::addRow("F3 %s, not pressed", edge) << up << vk::F3 << false << 0;
            QTest::addRow("F4 %s, Shift pressed", edge) << up << VkF4 << true << 0;
            QTest::addRow("111 %s, Shift pressed", edge) << up << 111 << true << 0;
            QTest::addRow("Help %s, Shift pressed", edge) << up << VkHelp << true << 0;
            QTest::addRow("A %s, Shift pressed", edge) << up << VkA << true << 0;
            // Code 0 with the latch set still gives no message.
            QTest::addRow("0 %s, Shift pressed", edge) << up << 0 << true << 0;
            QTest::addRow("left Shift %s", edge) << up << vk::LeftShift << true << 0;
            QTest::addRow("right Shift %s", edge) << up << vk::RightShift << true << 0;
            QTest::addRow("Ctrl %s", edge) << up << vk::LeftControl << true << 0;
            QTest::addRow("Alt %s", edge) << up << vk::LeftAlt << true << 0;
        }
    }
    void decidesOneEvent() {
        QFETCH(bool, up);
        QFETCH(int, vkCode);
        QFETCH(bool, latch);
        QFETCH(int, message);
        // The latch is passed here as the plain bool it would report, which keeps this test apart
        // from LeftShiftLatch's state.
        const KeyTransition transition = up ? KeyTransition::Up : KeyTransition::Down;
        QCOMPARE(MessageOrZero(platform::DecideHotkey(transition, vkCode, latch)), message);
    }

    // A sequence is written "+Key" for a press and "-Key" for a release, in the order typed.
    void sequencesThroughTheLatch_data() {
        // shiftHeldAtStart goes to LeftShiftLatch's constructor, for a left Shift already down
        // before the first event in the sequence.
        QTest::addColumn<bool>("shiftHeldAtStart");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QList<int>>("messages");
        // The default of false means only the last two rows need to pass the flag.
        auto row = [](const char* name, const char* sequence, QList<int> messages,
                      bool shiftHeldAtStart = false) {
            QTest::newRow(name) << shiftHeldAtStart << QString::fromLatin1(sequence) << messages;
        };
        row("Shift+F1 once", "+LShift +F1 -F1 -LShift", {1135});
        row("Shift+F2 once", "+LShift +F2 -F2 -LShift", {1136});
        row("Shift+F3 once", "+LShift +F3 -F3 -LShift", {1137});
        row("Shift released before F1", "+LShift +F1 -LShift -F1", {1135});
        row("two chords, two actions", "+LShift +F1 -F1 -LShift +LShift +F1 -F1 -LShift",
            {1135, 1135});
        // One press of the left Shift arms the latch for a single message, so the second F1 under
        // the same held Shift sends nothing. In the row after next, a fresh Shift press arms it
        // again even while F1 is still down.
        row("F1 twice under one Shift", "+LShift +F1 -F1 +F1 -F1 -LShift", {1135});
        row("F2 held, repeating", "+LShift +F2 +F2 +F2 +F2 -F2 -LShift", {1136});
        row("Shift pressed again while F1 is down", "+LShift +F1 -LShift +LShift -F1 -LShift",
            {1135, 1135});
        row("F1 alone", "+F1 -F1 +F2 -F2 +F3 -F3", {});
        row("right Shift", "+RShift +F1 -F1 +F2 -F2 -RShift", {});
        // A Shift released before F1 goes down sends nothing. "Shift released before F1" releases
        // only after F1's press and still counts, so the decision is made on F1's press.
        row("Shift tapped before F1", "+LShift -LShift +F1 -F1", {});
        // Any other key pressed between Shift and F1, here A, uses up the latch.
        row("Shift, a letter, F1", "+LShift +A -A +F1 -F1 -LShift", {});
        // The right Shift neither arms the latch nor spends it.
        row("right Shift held, left pressed", "+RShift +LShift +F1 -F1 -LShift -RShift", {1135});
        // A modifier pressed before the Shift leaves the latch armed.
        row("Ctrl before Shift", "+LCtrl +LShift +F2 -F2 -LShift -LCtrl", {1136});
        row("Alt before Shift", "+LAlt +LShift +F3 -F3 -LShift -LAlt", {1137});
        row("right Ctrl and Alt before Shift", "+RCtrl +RAlt +LShift +F1 -F1 -LShift -RAlt -RCtrl",
            {1135});
        // The modifier's own press is the next event after the Shift and uses its press up.
        row("Ctrl after Shift", "+LShift +LCtrl +F2 -F2 -LCtrl -LShift", {});
        // A latch that starts set lets F1 fire without any Shift press in the sequence. In the
        // next row, pressing A first spends it.
        row("Shift held at start", "+F1 -F1 -LShift", {1135}, true);
        row("Shift held at start, other key first", "+A +F1 -F1 -A", {}, true);
    }
    void sequencesThroughTheLatch() {
        QFETCH(bool, shiftHeldAtStart);
        QFETCH(QString, sequence);
        QFETCH(QList<int>, messages);
        platform::LeftShiftLatch latch(shiftHeldAtStart);
        QList<int> sent;
        // A leading '+' means a press, and any other first character is read as a release. The
        // rest of the step is the key name.
        for (const QString& step : sequence.split(u' ')) {
            const KeyTransition transition =
                step.startsWith(u'+') ? KeyTransition::Down : KeyTransition::Up;
            // Only events that produce a message are recorded, so the list is empty when nothing
            // fires.
            if (const auto message =
                    platform::HandleKeyEvent(latch, transition, VirtualKeyNamed(step.mid(1))))
                sent.append(static_cast<int>(*message));
        }
        // Comparing the lists checks both the number of messages and their order.
        QCOMPARE(sent, messages);
    }
};

QTEST_MAIN(TestHotkeyDecision)
#include "test_hotkey_decision.moc"
