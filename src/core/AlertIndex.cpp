/*
 * Lookups over the alert list, each filled on its first query and dropped by Follow when the
 * list's revision changes; every method calls Follow first, so no table made for an older revision
 * is ever read. IDs in a bounded range go in a vector and the rest in a hash, serials go in a
 * hash, and the earliest alarm is a minimum that AlarmSet can only lower and EarliestFound sets
 * outright.
 */
#include "core/AlertIndex.h"

#include "core/uDAT.h"

#include <algorithm>
#include <limits>

void TAlertIndex::Follow() const {
    if (FFollowing && FRevision == FList.Revision())
        return;
    FFollowing = true;
    FRevision = FList.Revision();
    FByID.clear();
    FFarIDs.clear();
    FHasIDs = false;
    FBySerial.clear();
    FHasSerials = false;
    FEarliest.reset();
}

std::optional<int> TAlertIndex::LastPositionOfID(int ID) const {
    Follow();
    // Bounds the table against a huge ID: with 100 alerts the limit is 4*100+1024 = 1424, so IDs 0
    // to 1423 use the vector and any other goes to FFarIDs.
    const qint64 limit = 4 * static_cast<qint64>(FList.Count()) + 1024;
    if (!FHasIDs) {
        FHasIDs = true;
        FByID.assign(static_cast<size_t>(std::clamp<qint64>(FList.NextID(), 0, limit)), 0);
        for (int i = 0; i < FList.Count(); ++i) {
            const int held = FList.GetAlert(i)->ID();
            if (held >= 0 && held < limit) {
                if (static_cast<size_t>(held) >= FByID.size())
                    FByID.resize(static_cast<size_t>(held) + 1, 0);
                // A later position overwrites an earlier one, so the last carrier wins; the stored
                // value is the position plus one, keeping 0 for none.
                FByID[static_cast<size_t>(held)] = i + 1;
            } else {
                FFarIDs.insert(held, i + 1);
            }
        }
    }
    int found = 0;
    if (ID >= 0 && ID < limit)
        found = static_cast<size_t>(ID) < FByID.size() ? FByID[static_cast<size_t>(ID)] : 0;
    else
        found = FFarIDs.value(ID);
    if (found == 0)
        return std::nullopt;
    return found - 1;
}

std::optional<int> TAlertIndex::PositionOfSerial(qint64 serial) const {
    Follow();
    if (!FHasSerials) {
        FHasSerials = true;
        FBySerial.reserve(FList.Count());
        for (int i = 0; i < FList.Count(); ++i)
            FBySerial.insert(FList.GetAlert(i)->Serial(), i);
    }
    const auto found = FBySerial.constFind(serial);
    if (found == FBySerial.cend())
        return std::nullopt;
    return *found;
}

TDateTime TAlertIndex::EarliestAlarm() const {
    Follow();
    if (!FEarliest) {
        TDateTime earliest = std::numeric_limits<TDateTime>::infinity();
        for (int i = 0; i < FList.Count(); ++i)
            earliest = std::min(earliest, FList.GetAlert(i)->AlarmDateTimie());
        FEarliest = earliest;
    }
    return *FEarliest;
}

void TAlertIndex::AlarmSet(TDateTime alarm) {
    Follow();
    // Only lowers a value already made; when none is made yet, the next EarliestAlarm walk sees
    // the new time anyway.
    if (FEarliest && alarm < *FEarliest)
        FEarliest = alarm;
}

void TAlertIndex::EarliestFound(TDateTime alarm) {
    Follow();
    FEarliest = alarm;
}
