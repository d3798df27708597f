#pragma once
// Lookups over the alert list that would otherwise each walk the whole list: the last position
// that carries an ID, the position of a serial, and the earliest alarm time. Each is made on its
// first use and kept while the list keeps its shape (its revision); an alert changed in place
// keeps its position, ID and serial, so only the earliest alarm time has to hear of it
// (AlarmSet). A list of 100,000 separately held alerts takes milliseconds to walk; the lookups
// answer in constant time.

#include "core/DateTime.h"

#include <QHash>
#include <optional>
#include <vector>

class TAlertList;

class TAlertIndex {
public:
    explicit TAlertIndex(const TAlertList& list) : FList(list) {}

    // The position of the last alert carrying ID.
    std::optional<int> LastPositionOfID(int ID) const;
    // The position of the alert with that serial.
    std::optional<int> PositionOfSerial(qint64 serial) const;
    // No alert's alarm time is earlier than this (infinity for an empty list). It may be
    // earlier than the earliest alarm time held, never later.
    TDateTime EarliestAlarm() const;

    // An alert now has this alarm time (changed in place): the earliest alarm time follows it.
    void AlarmSet(TDateTime alarm);
    // A walk over the whole list found this to be the earliest alarm time.
    void EarliestFound(TDateTime alarm);

private:
    // Drops whatever was made for another revision of the list.
    void Follow() const;

    const TAlertList& FList;
    mutable quint64 FRevision = 0;
    mutable bool FFollowing = false;
    // By ID: the last position carrying it plus one (0: none). IDs are handed out one after
    // another, so a table serves them; an ID far outside the list's size goes to FFarIDs.
    mutable std::vector<int> FByID;
    mutable QHash<int, int> FFarIDs;
    mutable bool FHasIDs = false;
    mutable QHash<qint64, int> FBySerial;
    mutable bool FHasSerials = false;
    mutable std::optional<TDateTime> FEarliest;
};
