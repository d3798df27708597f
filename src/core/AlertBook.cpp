#include "core/AlertBook.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
// IndexOfAlertID for every ID of a list at once: the last position that carries each ID, made
// in one pass. IDs are handed out one after another, so a table indexed by ID serves them; an ID
// far outside the list's size goes to a hash.
class TLastPositionOfID {
public:
    explicit TLastPositionOfID(const TAlertList& list)
        : FLimit(4 * static_cast<qint64>(list.Count()) + 1024) {
        FTable.resize(static_cast<size_t>(std::clamp<qint64>(list.NextID(), 0, FLimit)), 0);
        for (int i = 0; i < list.Count(); ++i) {
            const int ID = list.GetAlert(i)->ID();
            if (ID >= 0 && ID < FLimit) {
                if (static_cast<size_t>(ID) >= FTable.size())
                    FTable.resize(static_cast<size_t>(ID) + 1, 0);
                FTable[static_cast<size_t>(ID)] = i;
            } else {
                FHash.insert(ID, i);
            }
        }
    }
    // 0 for an ID that no alert carries, as IndexOfAlertID answers.
    int Find(int ID) const {
        if (ID >= 0 && ID < FLimit)
            return static_cast<size_t>(ID) < FTable.size() ? FTable[static_cast<size_t>(ID)] : 0;
        return FHash.value(ID);
    }

private:
    qint64 FLimit;
    std::vector<int> FTable;
    QHash<int, int> FHash;
};

// A load appends the file's alerts and numbers them by their line from 0. When alerts were
// already held, those numbers can repeat IDs in use, and edit and delete would then find the
// wrong alert; so the appended alerts get fresh IDs above every ID in use and NextID moves past
// them. This happens on every way out, also when the load stops at a bad line.
class FreshIDsForAppended {
public:
    explicit FreshIDsForAppended(TAlertList& list)
        : FList(list), FHeld(list.Count()), FFirstFree(list.NextID()) {
        for (int i = 0; i < FHeld; ++i)
            FFirstFree = std::max(FFirstFree, FList.Alerts(i)->ID() + 1);
    }
    ~FreshIDsForAppended() {
        if (FHeld == 0 || FList.Count() == FHeld)
            return;
        int ID = FFirstFree;
        for (int i = FHeld; i < FList.Count(); ++i)
            FList.Alerts(i)->SetID(ID++);
        FList.SetNextID(ID);
    }
    FreshIDsForAppended(const FreshIDsForAppended&) = delete;
    FreshIDsForAppended& operator=(const FreshIDsForAppended&) = delete;

private:
    TAlertList& FList;
    const int FHeld;
    int FFirstFree;
};
} // namespace

TAlertBook::TAlertBook(QObject* parent)
    : QObject(parent), FList(std::make_unique<TAlertList>()),
      FDataSource(std::make_unique<TAlertDataSource>(*FList)) {}

TAlertBook::~TAlertBook() {
    // The model goes first: nothing may read it over a freed list.
    FDataSource.reset();
    FList.reset();
}

int TAlertBook::IndexOfAlertID(int ID) const {
    return ::IndexOfAlertID(*FList, ID);
}

std::optional<int> TAlertBook::PositionOfID(int ID) const {
    // IndexOfAlertID answers 0 for an ID that names no alert; that must not act on the first one.
    const int position = IndexOfAlertID(ID);
    if (position >= Count() || Alert(position).ID() != ID)
        return std::nullopt;
    return position;
}

std::optional<int> TAlertBook::PositionOfSerial(qint64 serial) const {
    const int position = ::PositionOfSerial(*FList, serial);
    if (position < 0)
        return std::nullopt;
    return position;
}

bool TAlertBook::IsDue(const TAlert& alert, TDateTime now) {
    return now > alert.AlarmDateTimie();
}

bool TAlertBook::IsOverdue(int position, TDateTime now) const {
    return position >= 0 && position < Count() && IsDue(Alert(position), now);
}

std::vector<TAlertBook::TDueAlert>
TAlertBook::CheckAlerts(TDateTime now, const std::function<bool(qint64 tag)>& AlertNotShown) const {
    std::vector<TDueAlert> result;
    // The last position of each ID, made at the first due alert: one pass in all, where asking
    // IndexOfAlertID for every due alert would scan the list again and again.
    std::optional<TLastPositionOfID> lastOfID;
    QSet<qint64> taken;
    for (int i = 0; i < Count(); ++i) {
        const TAlert& visited = Alert(i);
        if (!IsDue(visited, now))
            continue;
        if (!lastOfID)
            lastOfID.emplace(*FList);
        const qint64 tag = Alert(lastOfID->Find(visited.ID())).Serial();
        if (taken.contains(tag) || !AlertNotShown(tag))
            continue;
        taken.insert(tag);
        result.push_back({tag, visited.Temat()});
    }
    return result;
}

int TAlertBook::Add(std::unique_ptr<TAlert> alert) {
    const int position = FList->Add(std::move(alert));
    Announce();
    return position;
}

void TAlertBook::Insert(int position, std::unique_ptr<TAlert> alert) {
    FList->Insert(position, std::move(alert));
    Announce();
}

void TAlertBook::Delete(int position) {
    FList->Delete(position);
    Announce();
}

void TAlertBook::Clear() {
    if (Count() == 0)
        return;
    FList->Clear();
    Announce();
}

bool TAlertBook::Edit(qint64 serial, TDateTime when, const QString& subject) {
    const std::optional<int> position = PositionOfSerial(serial);
    if (!position)
        return false;
    TAlert& alert = *FList->Alerts(*position);
    alert.SetAlarmDateTimie(when);
    alert.SetTemat(subject);
    Announce(position);
    return true;
}

bool TAlertBook::DeleteShown(qint64 serial) {
    const std::optional<int> position = PositionOfSerial(serial);
    if (!position)
        return false;
    Delete(*position);
    return true;
}

bool TAlertBook::Postpone(qint64 serial) {
    const std::optional<int> position = PositionOfSerial(serial);
    if (!position)
        return false;
    Shift(*position, PostponeMinutes);
    return true;
}

bool TAlertBook::TimeShift(int ID, int minutes) {
    const std::optional<int> position = PositionOfID(ID);
    if (!position)
        return false;
    Shift(*position, minutes);
    return true;
}

std::optional<int> TAlertBook::TimeShiftMinutes(int AButtonIndex) {
    constexpr int minutes[] = {-5, -10, 5, 10};
    if (AButtonIndex < 0 || AButtonIndex >= static_cast<int>(std::size(minutes)))
        return std::nullopt;
    return minutes[AButtonIndex];
}

void TAlertBook::Shift(int position, int minutes) {
    TAlert& alert = *FList->Alerts(position);
    alert.SetAlarmDateTimie(ShiftMinutes(alert.AlarmDateTimie(), minutes));
    Announce(position);
}

void TAlertBook::LoadFromFile(const QString& path) {
    const int held = Count();
    // Tells the grid, and the listeners when alerts were appended, on every way out: the alerts
    // read before a bad line stay and are listed.
    struct AnnounceOnExit {
        TAlertBook& book;
        int held;
        ~AnnounceOnExit() {
            book.FDataSource->DataChanged();
            if (book.Count() != held)
                Q_EMIT book.Changed();
        }
    } announce{*this, held};
    const FreshIDsForAppended freshIDs(*FList);
    FList->LoadFromFile(path);
}

void TAlertBook::SaveToFile(const QString& path) {
    WriteSave(PrepareSave(path));
}

TAlertFileSave TAlertBook::PrepareSave(const QString& path) {
    return FList->PrepareSave(path);
}

void TAlertBook::WriteSave(const TAlertFileSave& save) {
    // An installed copy's data folder exists only from its first save on. A folder that cannot
    // be made is reported by the save, as the file it cannot create.
    QDir().mkpath(QFileInfo(save.path).absolutePath());
    TAlertList::WriteSave(save);
}

void TAlertBook::Refresh() const {
    // Every change of the list goes through the book and has told the grid already: only the
    // overdue colours follow the clock, at no cost while no alert has fallen due.
    FDataSource->RefreshClock();
}

void TAlertBook::Announce(std::optional<int> editedPosition) {
    FDataSource->DataChanged();
    if (editedPosition)
        Q_EMIT AlertEdited(*editedPosition);
    Q_EMIT Changed();
}
