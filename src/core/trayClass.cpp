/*
 * Each call goes straight to the autostart store, and the entry counts as present only when
 * reading it gives a non-empty command.
 */
#include "core/trayClass.h"

#include "core/platform/AutostartStore.h"

TRegOperation::TRegOperation(platform::AutostartStore& store, QString executablePath)
    : FStore(store), FExecutablePath(std::move(executablePath)) {}

bool TRegOperation::IsAutostart() const {
    // An unreadable entry makes Read raise, and that error leaves here too.
    return !FStore.Read().isEmpty();
}

void TRegOperation::StartUpAdd() const {
    FStore.Write(FExecutablePath);
}

void TRegOperation::StarUpRemove() const {
    FStore.Remove();
}
