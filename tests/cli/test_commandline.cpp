// What the command line asks for: only the first argument chooses, "/f" and anything unknown
// keep their old meaning, and --add takes its minutes and subject or says what is wrong.

#include "app/CommandLine.h"

#include <QTest>

using Action = CommandLine::Action;
// Registers Action with Qt's type system, so that QTest::addColumn<Action> and QFETCH can carry it
// through the data rows.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chooses_by_the_first_argument_data();
    void chooses_by_the_first_argument();
    void add_data();
    void add();
    void wrong_add_data();
    void wrong_add();
};

// Each row pairs a whole argument list with its expected action. The rows show that matching is
// exact and case-sensitive: "/F", "-f", "/fx" and "--TOGGLE" all give a plain start.
void TestCommandLine::chooses_by_the_first_argument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");

    QTest::newRow("nothing") << QStringList() << Action::Start;
    QTest::newRow("/f") << QStringList{QStringLiteral("/f")} << Action::StartShown;
    QTest::newRow("/f then more") << QStringList{QStringLiteral("/f"), QStringLiteral("x")}
                                  << Action::StartShown;
    // the old rule for anything else: a plain start
    QTest::newRow("/F") << QStringList{QStringLiteral("/F")} << Action::Start;
    QTest::newRow("-f") << QStringList{QStringLiteral("-f")} << Action::Start;
    QTest::newRow("/fx") << QStringList{QStringLiteral("/fx")} << Action::Start;
    // "/f" in second place does not count, because the action comes from "x", the first argument.
    QTest::newRow("/f second") << QStringList{QStringLiteral("x"), QStringLiteral("/f")}
                               << Action::Start;
    // A single empty string is still an argument, and it also gives a plain start.
    QTest::newRow("empty") << QStringList{QString()} << Action::Start;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << Action::Start;
    QTest::newRow("option later") << QStringList{QStringLiteral("x"), QStringLiteral("--help")}
                                  << Action::Start;
    QTest::newRow("-h is not ours") << QStringList{QStringLiteral("-h")} << Action::Start;
    QTest::newRow("upper case") << QStringList{QStringLiteral("--TOGGLE")} << Action::Start;
    QTest::newRow("--toggle") << QStringList{QStringLiteral("--toggle")} << Action::Toggle;
    QTest::newRow("--new-timer") << QStringList{QStringLiteral("--new-timer")} << Action::NewTimer;
    QTest::newRow("--new-clock") << QStringList{QStringLiteral("--new-clock")} << Action::NewClock;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << Action::Help;
    // Arguments after a known option are ignored, even "--add", which on its own would need
    // minutes and a subject.
    QTest::newRow("--help then more")
        << QStringList{QStringLiteral("--help"), QStringLiteral("--add")} << Action::Help;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << Action::Version;
}

// Every one of these lists must also parse with an empty error, so odd input is never reported as
// invalid.
void TestCommandLine::chooses_by_the_first_argument() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(line.action, action);
    QVERIFY(line.error.isEmpty());
}

void TestCommandLine::add_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("subject");

    QTest::newRow("one word") << QStringList{QStringLiteral("--add"), QStringLiteral("10"),
                                             QStringLiteral("Tea")}
                              << 10 << QStringLiteral("Tea");
    // Every argument after the minutes joins the subject, separated by single spaces, even one
    // like "--toggle".
    QTest::newRow("the rest of the line, joined by spaces")
        << QStringList{QStringLiteral("--add"), QStringLiteral("5"), QStringLiteral("Call"),
                       QStringLiteral("the office;"), QStringLiteral("--toggle")}
        << 5 << QStringLiteral("Call the office; --toggle");
    QTest::newRow("0 and 999 are the ends")
        << QStringList{QStringLiteral("--add"), QStringLiteral("0"), QStringLiteral("now")} << 0
        << QStringLiteral("now");
    QTest::newRow("999") << QStringList{QStringLiteral("--add"), QStringLiteral("999"),
                                        QStringLiteral("later")}
                         << 999 << QStringLiteral("later");
    // Minutes are read as a decimal number, so "007" gives 7.
    QTest::newRow("leading zeros")
        << QStringList{QStringLiteral("--add"), QStringLiteral("007"), QStringLiteral("x")} << 7
        << QStringLiteral("x");
    // Leading, trailing and doubled spaces inside one argument are kept, and so are non-ASCII
    // characters.
    QTest::newRow("spaces kept inside one argument")
        << QStringList{QStringLiteral("--add"), QStringLiteral("1"),
                       QStringLiteral(" Zażółć  € 😀 ")}
        << 1 << QStringLiteral(" Zażółć  € 😀 ");
    // Each CR and each LF becomes one space on its own, so "a\r\nb\nc" turns into "a  b c", with
    // two spaces where CR LF stood.
    QTest::newRow("line breaks become spaces")
        << QStringList{QStringLiteral("--add"), QStringLiteral("1"), QStringLiteral("a\r\nb\nc")}
        << 1 << QStringLiteral("a  b c");
}

// Each valid --add row must give Add, with the row's minutes and its exact subject.
void TestCommandLine::add() {
    QFETCH(QStringList, arguments);
    QFETCH(int, minutes);
    QFETCH(QString, subject);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(line.action, Action::Add);
    QCOMPARE(line.minutes, minutes);
    QCOMPARE(line.subject, subject);
}

// Each row gives words that the error must contain, not the whole message.
void TestCommandLine::wrong_add_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");

    const QString add = QStringLiteral("--add");
    QTest::newRow("nothing after it") << QStringList{add} << QStringLiteral("needs the minutes");
    QTest::newRow("no subject") << QStringList{add, QStringLiteral("10")}
                                << QStringLiteral("subject is missing");
    // An empty or all-blank subject counts as missing, just like having no subject argument.
    QTest::newRow("empty subject") << QStringList{add, QStringLiteral("10"), QString()}
                                   << QStringLiteral("subject is missing");
    QTest::newRow("blank subject") << QStringList{add, QStringLiteral("10"), QStringLiteral("  ")}
                                   << QStringLiteral("subject is missing");
    // Each of these minutes strings is refused: above 999, signed, with a decimal point, with a
    // leading space, not digits, empty, or far beyond 999. The message quotes the rejected string.
    for (const char* minutes : {"1000", "-1", "+5", "5.0", " 5", "ten", "", "99999999999999"})
        QTest::newRow(qPrintable(QStringLiteral("minutes '%1'").arg(QLatin1String(minutes))))
            << QStringList{add, QString::fromLatin1(minutes), QStringLiteral("Tea")}
            << QStringLiteral("'%1' is not a number of minutes from 0 to 999")
                   .arg(QLatin1String(minutes));
}

void TestCommandLine::wrong_add() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(line.action, Action::Invalid);
    // When the expected words are missing, QVERIFY2 prints the parser's actual error.
    QVERIFY2(line.error.contains(says), qPrintable(line.error));
}

// The tests run under a QCoreApplication, because parsing needs no widgets.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
