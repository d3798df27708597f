#pragma once
// Where this copy of the program keeps its alerts. Everything that names the data file (the load,
// every save, backups, the one-copy lock, the command line) asks here, so that they all agree.
//
// A copy in a folder of the user's own, or one whose folder already holds alert.data, keeps it
// beside the executable. An installed copy (its folder under /usr, /usr/local or /opt, or not
// writable by the user, and no alert.data there) keeps it in $XDG_DATA_HOME/corvane/, by default
// ~/.local/share/corvane/; the folder is made by the first save.

#include <QString>

// What the choice of the data file depends on, gathered from the system by AlertDataFile().
struct DataLocationFacts {
    QString executableDir;            // absolute, '/' separators, with or without a trailing '/'
    bool fileInExecutableDir = false; // alert.data is there (a dangling link counts)
    bool executableDirWritable = false;
    QString xdgDataHome; // $XDG_DATA_HOME, empty when unset
    QString home;        // $HOME
};

// The full path of alert.data for a copy in these circumstances.
QString ChooseAlertDataFile(const DataLocationFacts& facts);

// The full path of this copy's alert.data.
QString AlertDataFile();

// The folder of AlertDataFile(), ending with a separator.
QString AlertDataDir();
