#include "core/AlertBook.h"

#include "core/AlertIndex.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {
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
      FIndex(std::make_unique<TAlertIndex>(*FList)),
      FDataSource(std::make_unique<TAlertDataSource>(*FList)) {}

TAlertBook::~TAlertBook() {
    // The model goes first: nothing may read it over a freed list.
    FDataSource.reset();
    FIndex.reset();
    FList.reset();
}

int TAlertBook::IndexOfAlertID(int ID) const {
    return PositionOfID(ID).value_or(0);
}

std::optional<int> TAlertBook::PositionOfID(int ID) const {
    const std::optional<int> position = FIndex->LastPositionOfID(ID);
    if (position && *position < Count() && Alert(*position).ID() == ID)
        return position;
    // Not found, or an ID changed behind the book's back: the list itself answers.
    const int walked = ::IndexOfAlertID(*FList, ID);
    if (walked < Count() && Alert(walked).ID() == ID)
        return walked;
    return std::nullopt;
}

std::optional<int> TAlertBook::PositionOfSerial(qint64 serial) const {
    // Serials never change and are never reused: the index is right while the list's shape is.
    const std::optional<int> position = FIndex->PositionOfSerial(serial);
    if (position && *position < Count() && Alert(*position).Serial() == serial)
        return position;
    return std::nullopt;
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
    // No alarm time is earlier than the index's earliest: while now has not passed it, no alert
    // is due and the list need not be walked.
    if (!(now > FIndex->EarliestAlarm()))
        return result;
    QSet<qint64> taken;
    TDateTime earliest = std::numeric_limits<TDateTime>::infinity();
    for (int i = 0; i < Count(); ++i) {
        const TAlert& visited = Alert(i);
        earliest = std::min(earliest, visited.AlarmDateTimie());
        if (!IsDue(visited, now))
            continue;
        // The index is made for this very shape of the list, so its answer needs no checking.
        const qint64 tag = Alert(FIndex->LastPositionOfID(visited.ID()).value_or(i)).Serial();
        if (taken.contains(tag) || !AlertNotShown(tag))
            continue;
        taken.insert(tag);
        result.push_back({tag, visited.Temat()});
    }
    FIndex->EarliestFound(earliest);
    return result;
}

int TAlertBook::Add(std::unique_ptr<TAlert> alert) {
    const int position = FList->Add(std::move(alert));
    Announce(TChange::Inserted, position);
    return position;
}

void TAlertBook::Insert(int position, std::unique_ptr<TAlert> alert) {
    FList->Insert(position, std::move(alert));
    Announce(TChange::Inserted, position);
}

void TAlertBook::Delete(int position) {
    FList->Delete(position);
    Announce(TChange::Removed, position);
}

void TAlertBook::Clear() {
    if (Count() == 0)
        return;
    FList->Clear();
    Announce(TChange::Reshaped);
}

bool TAlertBook::Edit(qint64 serial, TDateTime when, const QString& subject) {
    const std::optional<int> position = PositionOfSerial(serial);
    if (!position)
        return false;
    TAlert& alert = *FList->Alerts(*position);
    alert.SetAlarmDateTimie(when);
    alert.SetTemat(subject);
    Announce(TChange::Edited, *position);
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
    Announce(TChange::Edited, position);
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

void TAlertBook::Announce(TChange change, int position) {
    // The grid is told exactly what changed, at a cost that does not grow with the list.
    switch (change) {
    case TChange::Edited:
        FIndex->AlarmSet(Alert(position).AlarmDateTimie());
        FDataSource->RowEdited(position);
        Q_EMIT AlertEdited(position);
        break;
    case TChange::Inserted:
        FDataSource->RowInserted(position);
        break;
    case TChange::Removed:
        FDataSource->RowRemoved(position);
        break;
    case TChange::Reshaped:
        FDataSource->DataChanged();
        break;
    }
    Q_EMIT Changed();
}
