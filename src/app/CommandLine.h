#pragma once
// What the command line asks for. Only the first argument chooses: "/f", or one of the options
// below; anything else, or nothing, is a plain start in the tray as it has always been. The
// parse is pure, so that it can be tested without a display or a running copy.

#include <QString>
#include <QStringList>
#include <cstdint>

struct CommandLine {
    enum class Action : std::uint8_t {
        Start,      // no argument, or one that is not ours: start hidden in the tray
        StartShown, // "/f": start with the main window shown
        Toggle,     // --toggle: what Shift+F1 does
        NewTimer,   // --new-timer: what Shift+F2 does
        NewClock,   // --new-clock: what Shift+F3 does
        Add,        // --add MINUTES SUBJECT...: an alert due in that many minutes
        Help,       // --help
        Version,    // --version
        Invalid,    // an option given wrongly; `error` says how
    };

    Action action = Action::Start;
    int minutes = 0; // Add: 0 to MaxMinutes
    QString subject; // Add: never empty
    QString error;   // Invalid: the message for standard error

    bool operator==(const CommandLine&) const = default;
};

// The most minutes an alert may be due in, as the alert dialog's timer field allows.
inline constexpr int MaxMinutes = 999;

// The exit statuses of a run from the command line.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1; // the file or the running copy could not do it
inline constexpr int ExitUsage = 2;   // the command line is wrong; nothing was done

// Parses the arguments after the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);

// Whether the action is carried out by a program with its window (and so with a display):
// the starts, and the requests that the hotkeys also make.
bool NeedsWindow(CommandLine::Action action);

// The text of --help. `dataFile` is the data file it names.
QString HelpText(const QString& dataFile);

// The text of --version.
QString VersionText();
