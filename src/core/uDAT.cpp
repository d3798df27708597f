/*
 * Owns alerts in order, moves the revision on each change of shape, and stamps every alert with a
 * serial; the lookups below scan the list by ID or by serial.
 */
#include "core/uDAT.h"

#include "core/Errors.h"

#include <atomic>

namespace {
qint64 NextSerial() {
    // Atomic, so alerts made on any thread get distinct serials; the first serial given out is 1.
    static std::atomic<qint64> last{0};
    return ++last;
}
} // namespace

TAlert::TAlert(int AID) : FID(AID), FSerial(NextSerial()) {}

TAlert::~TAlert() = default;

void TAlert::SetID(int value) {
    if (value != FID)
        FID = value;
}

void TAlert::SetTemat(const QString& value) {
    if (value != FTemat)
        FTemat = value;
}

TAlertList::TAlertList() = default;

TAlertList::~TAlertList() = default;

// Callers pass Count()-1 to read or delete and Count() to insert, so Insert may place an alert at
// the end.
void TAlertList::CheckIndex(int AIndex, int upper) const {
    if (AIndex < 0 || AIndex > upper)
        throw EListError(AIndex);
}

TAlert* TAlertList::GetAlert(int AIndex) const {
    CheckIndex(AIndex, Count() - 1);
    return FList[static_cast<size_t>(AIndex)].get();
}

int TAlertList::Add(std::unique_ptr<TAlert>&& AAlert) {
    FList.push_back(std::move(AAlert));
    // NextID rises by one for each alert added, whatever ID that alert carries.
    ++FNextID;
    ++FRevision;
    return Count() - 1;
}

void TAlertList::Insert(int AIndex, std::unique_ptr<TAlert>&& AAlert) {
    CheckIndex(AIndex, Count());
    FList.insert(FList.begin() + AIndex, std::move(AAlert));
    ++FNextID;
    ++FRevision;
}

void TAlertList::Delete(int AIndex) {
    CheckIndex(AIndex, Count() - 1);
    FList.erase(FList.begin() + AIndex);
    ++FRevision;
}

void TAlertList::Clear() {
    FList.clear();
    ++FRevision;
}

int IndexOfAlertID(const TAlertList& list, int ID) {
    int result = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetAlert(i)->ID() == ID)
            result = i;
    return result;
}

int PositionOfSerial(const TAlertList& list, qint64 serial) {
    // Serials are never shared, so the first match is the only one.
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetAlert(i)->Serial() == serial)
            return i;
    return -1;
}
