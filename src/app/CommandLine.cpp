/*
 * Turns the arguments after the program's name into a CommandLine. ParseCommandLine looks only at
 * the first argument and hands "--add" to ParseAdd, which checks the minutes with ParseMinutes and
 * joins the remaining arguments into a one-line subject. Any wrong --add becomes an Invalid line
 * carrying its message. NeedsWindow sorts the actions between a run with a window and one without,
 * and HelpText and VersionText give the texts printed for --help and --version.
 */
#include "app/CommandLine.h"

#include "core/Funkcje.h"

#include <optional>

namespace {
// Whole minutes from 0 to MaxMinutes written as plain digits; nothing for anything else
// ("+5", "-1", "5.0", " 5", "1000").
std::optional<int> ParseMinutes(const QString& text) {
    // At most nine digits keeps value below 1,000,000,000, so the loop cannot overflow int before
    // the MaxMinutes check.
    if (text.isEmpty() || text.size() > 9)
        return {};
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return {};
        // Digits accumulate left to right: "42" gives 0*10+4 = 4, then 4*10+2 = 42; leading zeros
        // pass, so "0005" is 5.
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > MaxMinutes)
        return {};
    return value;
}

CommandLine Invalid(QString error) {
    CommandLine line;
    line.action = CommandLine::Action::Invalid;
    line.error = std::move(error);
    return line;
}

CommandLine ParseAdd(const QStringList& arguments) {
    // arguments[0] is "--add" itself, so this only demands the minutes; a missing subject is
    // caught after the join.
    if (arguments.size() < 2)
        return Invalid(QStringLiteral("--add needs the minutes and a subject, as in: "
                                      "--add 10 Tea is ready"));
    const std::optional<int> minutes = ParseMinutes(arguments[1]);
    if (!minutes)
        return Invalid(QStringLiteral("--add: '%1' is not a number of minutes from 0 to %2")
                           .arg(arguments[1])
                           .arg(MaxMinutes));
    // The rest of the line, as the shell split it, is the subject: one line, as the dialog's
    // field gives it, so a line break in an argument becomes a space.
    QString subject = arguments.mid(2).join(u' ');
    // An argument "Tea\nready" becomes "Tea ready".
    subject.replace(u'\r', u' ').replace(u'\n', u' ');
    // A subject of only spaces is rejected, yet the subject is stored untrimmed.
    if (subject.trimmed().isEmpty())
        return Invalid(QStringLiteral("--add: the subject is missing after the minutes"));
    CommandLine line;
    line.action = CommandLine::Action::Add;
    line.minutes = *minutes;
    line.subject = subject;
    return line;
}
} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    using Action = CommandLine::Action;
    // An empty list gives an empty string, which matches no option and leaves the default Start.
    const QString first = arguments.value(0);
    CommandLine line;
    if (first == QStringLiteral("/f"))
        line.action = Action::StartShown;
    else if (first == QStringLiteral("--toggle"))
        line.action = Action::Toggle;
    else if (first == QStringLiteral("--new-timer"))
        line.action = Action::NewTimer;
    else if (first == QStringLiteral("--new-clock"))
        line.action = Action::NewClock;
    else if (first == QStringLiteral("--help"))
        line.action = Action::Help;
    else if (first == QStringLiteral("--version"))
        line.action = Action::Version;
    else if (first == QStringLiteral("--add"))
        return ParseAdd(arguments);
    // An unrecognised first argument keeps Start, and arguments after a recognised option other
    // than --add are ignored.
    return line;
}

bool NeedsWindow(CommandLine::Action action) {
    using Action = CommandLine::Action;
    switch (action) {
    case Action::Start:
    case Action::StartShown:
    case Action::Toggle:
    case Action::NewTimer:
    case Action::NewClock:
        return true;
    case Action::Add:
    case Action::Help:
    case Action::Version:
    case Action::Invalid:
        return false;
    }
    // Reached only for a value outside the listed enumerators, such as one cast from a number; it
    // is treated as needing a window.
    return true;
}

QString HelpText(const QString& dataFile) {
    // %1 takes MaxMinutes and %2 the data file, in the order of the two arg calls.
    return QStringLiteral(
               "Usage: corvane [/f | --toggle | --new-timer | --new-clock]\n"
               "       corvane --add MINUTES SUBJECT...\n"
               "       corvane --help | --version\n"
               "\n"
               "A reminder that waits in the system tray.\n"
               "\n"
               "  (nothing)      start hidden in the tray\n"
               "  /f             start with the main window shown\n"
               "  --toggle       show or hide the main window, as Shift+F1 does\n"
               "  --new-timer    open the dialog for a timer alert, as Shift+F2 does\n"
               "  --new-clock    open the dialog for a clock alert, as Shift+F3 does\n"
               "  --add MINUTES SUBJECT...\n"
               "                 add an alert due in MINUTES (0 to %1) with the rest of the\n"
               "                 line as its subject; no window opens\n"
               "  --help         show this text\n"
               "  --version      show the version\n"
               "\n"
               "One copy runs for each data file. While it runs, starting the program again\n"
               "shows its main window, and the options above go to it; without a running copy,\n"
               "--add writes to the data file and the other options start one.\n"
               "\n"
               "Data file: %2\n")
        .arg(MaxMinutes)
        .arg(dataFile);
}

QString VersionText() {
    return QStringLiteral("Corvane %1\n").arg(GetAppVersion());
}
