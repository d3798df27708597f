#pragma once
// Where the desktop keeps the programs that start at logon: one entry named "Corvane" that holds
// the full path of the executable.

#include <QString>

namespace platform {

class AutostartStore {
public:
    virtual ~AutostartStore() = default;
    // The command the entry starts, empty when there is none (or it is switched off).
    // Raises ERegistryException "Invalid data type for 'Corvane'" for an entry it cannot read.
    virtual QString Read() = 0;
    // Creates or replaces the entry. Raises ERegistryException "Failed to set data for 'Corvane'".
    virtual void Write(const QString& executablePath) = 0;
    // Removes the entry; a missing entry is no error, and nothing is reported.
    virtual void Remove() = 0;
};

} // namespace platform
