// The Qt platform asked for under each desktop: XWayland where an X display is reachable,
// Wayland with a notice where none is, and the user's own choice always.

#include "core/PlatformChoice.h"

#include <QTest>

// Drives ChoosePlatform and CurrentPlatformEnvironment with hand-built environments and a counting
// lambda in place of the X connection, so no real display or session is touched.
class TestPlatformChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row describes a session: what QT_QPA_PLATFORM, the -platform argument, WAYLAND_DISPLAY
    // and DISPLAY hold, and whether a connection to X would succeed.
    void choosesThePlatform_data() {
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<QString>("argument"); // the value of -platform
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("xReachable");
        QTest::addColumn<QString>("expected"); // QT_QPA_PLATFORM to set, empty: none
        QTest::addColumn<bool>("notice");

        // An empty QString stands for a variable or argument that is not set.
        const QString none;
        const QString wl = QStringLiteral("wayland-0");
        const QString x = QStringLiteral(":0");
        const QString xcb = QStringLiteral("xcb");
        QTest::newRow("X11 session") << none << none << none << x << true << none << false;
        QTest::newRow("no display at all")
            << none << none << none << none << false << none << false;
        // This is the only row that yields xcb: a Wayland session where the user made no choice
        // and an X display answers.
        QTest::newRow("Wayland with XWayland") << none << none << wl << x << true << xcb << false;
        // DISPLAY being set is not enough: the failed probe means nothing is overridden, and the
        // user gets the notice.
        QTest::newRow("Wayland, DISPLAY set but unreachable")
            << none << none << wl << x << false << none << true;
        // With no DISPLAY there is nothing to probe, so the true in xReachable is never consulted;
        // the probe count below proves it.
        QTest::newRow("Wayland without DISPLAY")
            << none << none << wl << none << true << none << true;
        // A choice the user made is never overridden, so expected stays empty. A choice that puts
        // wayland first still draws the notice.
        QTest::newRow("user chose xcb") << xcb << none << wl << x << true << none << false;
        QTest::newRow("user chose wayland")
            << QStringLiteral("wayland") << none << wl << x << true << none << true;
        // Only the first entry of a semicolon list decides: wayland-egl first gives the notice,
        // while xcb first gives none.
        QTest::newRow("user chose a list starting with wayland")
            << QStringLiteral("wayland-egl;xcb") << none << wl << x << true << none << true;
        QTest::newRow("user chose a list starting with xcb")
            << QStringLiteral("xcb;wayland") << none << wl << none << false << none << false;
        QTest::newRow("user chose offscreen")
            << QStringLiteral("offscreen") << none << wl << none << false << none << false;
        // The argument wins over the variable: the variable says wayland, yet no notice comes,
        // because -platform xcb is what applies.
        QTest::newRow("-platform overrides the variable")
            << QStringLiteral("wayland") << xcb << wl << x << true << none << false;
        QTest::newRow("-platform wayland")
            << none << QStringLiteral("wayland") << wl << x << true << none << true;
    }

    // Copies each row into a PlatformEnvironment and counts how often the reachability callback
    // runs.
    void choosesThePlatform() {
        QFETCH(QString, qpaPlatform);
        QFETCH(QString, argument);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(bool, xReachable);
        QFETCH(QString, expected);
        QFETCH(bool, notice);
        PlatformEnvironment environment;
        environment.qpaPlatform = qpaPlatform;
        environment.platformArgument = argument;
        environment.waylandDisplay = waylandDisplay;
        environment.display = display;
        int probes = 0;
        // The lambda stands in for connecting to the X display; ChoosePlatform decides whether to
        // call it at all.
        const PlatformChoice choice = ChoosePlatform(environment, [&] {
            ++probes;
            return xReachable;
        });
        QCOMPARE(choice.qpaPlatform, expected);
        // Only whether a notice exists is compared here; its wording is checked in
        // noticeNamesTheLimitsAndTheCommands.
        QCOMPARE(!choice.notice.isEmpty(), notice);
        // Connecting to a display costs time (and may start XWayland): only a Wayland session
        // without a choice and with a DISPLAY tries it, once.
        const bool mayProbe = qpaPlatform.isEmpty() && argument.isEmpty() &&
                              !waylandDisplay.isEmpty() && !display.isEmpty();
        // Example: in "Wayland with XWayland" all four conditions hold, so exactly one probe runs;
        // in "Wayland without DISPLAY" display is empty, so none runs.
        QCOMPARE(probes, mayProbe ? 1 : 0);
    }

    // The notice names what does not work and the commands to bind instead.
    void noticeNamesTheLimitsAndTheCommands() {
        // Only WAYLAND_DISPLAY is set and the probe fails: the Wayland path that carries the
        // notice.
        PlatformEnvironment environment;
        environment.waylandDisplay = QStringLiteral("wayland-0");
        const QString notice = ChoosePlatform(environment, [] { return false; }).notice;
        for (const char* part : {"Wayland", "corner", "Shift+F1", "--toggle", "--new-timer",
                                 "--new-clock", "shortcuts"})
            QVERIFY2(notice.contains(QLatin1String(part)), part);
        QVERIFY(notice.endsWith(u'\n'));
    }

    // The command line's -platform, in both spellings Qt accepts.
    void readsThePlatformArgument() {
        // The value after -platform is found even when another argument comes before it.
        const char* const single[] = {"corvane", "/f", "-platform", "xcb"};
        QCOMPARE(CurrentPlatformEnvironment(4, single).platformArgument, QStringLiteral("xcb"));
        const char* const dashes[] = {"corvane", "--platform", "wayland"};
        QCOMPARE(CurrentPlatformEnvironment(3, dashes).platformArgument, QStringLiteral("wayland"));
        // A -platform with nothing after it gives an empty argument.
        const char* const last[] = {"corvane", "-platform"};
        QCOMPARE(CurrentPlatformEnvironment(2, last).platformArgument, QString());
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is all these data-only checks need.
QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "test_platformchoice.moc"
