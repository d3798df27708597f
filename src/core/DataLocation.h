#pragma once
// Where this copy of the program keeps its alerts. Everything that names the data file (the load,
// every save, backups, the one-copy lock, the command line) asks here, so that they all agree.

#include <QString>

// The full path of this copy's alert.data.
QString AlertDataFile();

// The folder of AlertDataFile(), ending with a separator.
QString AlertDataDir();
