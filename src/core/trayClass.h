#pragma once
// Autostart at logon: reads, writes and removes the program's entry in the desktop's autostart
// store. Holds no state of its own; every call goes to the store.

#include <QString>

namespace platform {
class AutostartStore;
}

class TRegOperation {
public:
    TRegOperation(platform::AutostartStore& store, QString executablePath);

    // Whether the entry is there with a non-empty command.
    bool IsAutostart() const;
    // Writes the entry with this executable's full path.
    void StartUpAdd() const;
    // Removes the entry; never fails.
    void StarUpRemove() const;

private:
    platform::AutostartStore& FStore;
    QString FExecutablePath;
};
