#pragma once
// An alert added from the command line while no copy of the program runs: written straight into
// the data file, through the same reader and writer as the program's, so under the same regional
// formats and character set.

#include <QString>

// Reads the data file, appends an alert due `minutes` from now with `subject`, and saves the
// file. A file that does not read cleanly raises its error, and nothing is written.
void AddAlertToFile(const QString& dataFile, int minutes, const QString& subject);
