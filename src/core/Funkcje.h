#pragma once
// Shared functions: the program's folder and its version text.

#include <QString>

// The folder of the running executable, ending with a separator, so that a file name can be
// appended directly.
QString GetAppDir();

// "v%d.%d.%d build %d" from the version compiled into the program.
QString GetAppVersion();
