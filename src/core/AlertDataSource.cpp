#include "core/AlertDataSource.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/uDAT.h"

#include <QDateTime>
#include <QMetaType>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QString TypeName(const QVariant& value) {
    return value.isValid() ? QString::fromLatin1(value.typeName()) : QStringLiteral("Empty");
}

EConvertError CannotConvert(const QVariant& value, const char* target) {
    return EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                             .arg(TypeName(value), QString::fromLatin1(target)));
}

// A value outside the 32-bit range is refused rather than cut down to another alert's ID.
int ToID(const QVariant& value) {
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    if (!ok || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        throw CannotConvert(value, "Integer");
    return static_cast<int>(id);
}

// A date-time is taken as it is; anything else as a number of days. An invalid date-time and a
// number that is not finite (NaN, infinity) have no place on the calendar and are refused.
TDateTime ToDateTime(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime) {
        const QDateTime when = value.toDateTime();
        if (!when.isValid())
            throw CannotConvert(value, "Date");
        return FromQDateTime(when);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw CannotConvert(value, "Double");
    return number;
}
} // namespace

TAlertDataSource::TAlertDataSource(TAlertList& AMailList, QObject* parent)
    : QAbstractTableModel(parent), FEmails(AMailList), FRefreshInstant(Clock::Now()) {
    NoteAll();
}

TAlertDataSource::TSeenRow TAlertDataSource::Note(int row) const {
    const TAlert& alert = *FEmails.GetAlert(row);
    return {alert.Serial(), alert.AlarmDateTimie(), alert.Temat(), alert.ID(),
            alert.AlarmDateTimie() < FRefreshInstant};
}

void TAlertDataSource::NoteAll() {
    const int count = FEmails.Count();
    FSeen.clear();
    FSeen.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        FSeen.push_back(Note(row));
    NoteNextDue();
}

void TAlertDataSource::NoteNextDue() {
    FNextDue = std::numeric_limits<TDateTime>::infinity();
    for (const TSeenRow& seen : FSeen)
        if (!seen.overdue && seen.alarm < FNextDue)
            FNextDue = seen.alarm;
}

void TAlertDataSource::RefreshClock() {
    const TDateTime now = Clock::Now();
    // A clock set back can make overdue rows plain again: they are all looked at then.
    const bool backwards = now < FRefreshInstant;
    FRefreshInstant = now;
    if (!backwards && !(FNextDue < now))
        return;
    CompareRows(0, static_cast<int>(FSeen.size()), false);
    NoteNextDue();
}

bool TAlertDataSource::Matches(int row, int position) const {
    return row >= 0 && static_cast<size_t>(row) < FSeen.size() && position >= 0 &&
           position < FEmails.Count() &&
           FSeen[static_cast<size_t>(row)].serial == FEmails.GetAlert(position)->Serial();
}

void TAlertDataSource::RowEdited(int row) {
    if (static_cast<int>(FSeen.size()) != FEmails.Count() || !Matches(row, row)) {
        DataChanged();
        return;
    }
    RefreshClock();
    CompareRows(row, row + 1);
    // The row's new alarm time may be the next to fall due.
    const TSeenRow& seen = FSeen[static_cast<size_t>(row)];
    if (!seen.overdue && seen.alarm < FNextDue)
        FNextDue = seen.alarm;
}

void TAlertDataSource::RowInserted(int row) {
    const int count = FEmails.Count();
    if (static_cast<int>(FSeen.size()) + 1 != count || row < 0 || row >= count ||
        (row + 1 < count && !Matches(row, row + 1))) {
        DataChanged();
        return;
    }
    RefreshClock();
    beginInsertRows(QModelIndex(), row, row);
    FSeen.insert(FSeen.begin() + row, Note(row));
    endInsertRows();
    const TSeenRow& seen = FSeen[static_cast<size_t>(row)];
    if (!seen.overdue && seen.alarm < FNextDue)
        FNextDue = seen.alarm;
}

void TAlertDataSource::RowRemoved(int row) {
    const int count = FEmails.Count();
    if (static_cast<int>(FSeen.size()) != count + 1 || row < 0 || row > count ||
        (row < count && !Matches(row + 1, row))) {
        DataChanged();
        return;
    }
    RefreshClock();
    beginRemoveRows(QModelIndex(), row, row);
    FSeen.erase(FSeen.begin() + row);
    endRemoveRows();
}

int TAlertDataSource::AppendRecord() {
    const int position = FEmails.Add(std::make_unique<TAlert>(FEmails.NextID()));
    DataChanged();
    FModified = true;
    return position;
}

int TAlertDataSource::InsertRecord(int ARecordHandle) {
    FEmails.Insert(ARecordHandle, std::make_unique<TAlert>(FEmails.NextID()));
    DataChanged();
    FModified = true;
    return ARecordHandle;
}

void TAlertDataSource::DeleteRecord(int ARecordHandle) {
    FEmails.Delete(ARecordHandle);
    DataChanged();
    FModified = true;
}

int TAlertDataSource::GetRecordCount() const {
    return FEmails.Count();
}

QVariant TAlertDataSource::GetValue(int ARecordHandle, int AItemHandle) const {
    const TAlert* alert = FEmails.Alerts(ARecordHandle);
    switch (AItemHandle) {
    case ColumnID:
        return QVariant(static_cast<qint32>(alert->ID()));
    case ColumnAlarmTime:
        return QVariant(ToQDateTime(alert->AlarmDateTimie()));
    case ColumnSubject:
        return QVariant(alert->Temat());
    default:
        return {};
    }
}

void TAlertDataSource::SetValue(int ARecordHandle, int AItemHandle, const QVariant& AValue) {
    TAlert* alert = FEmails.Alerts(ARecordHandle);
    switch (AItemHandle) {
    case ColumnID:
        alert->SetID(ToID(AValue));
        break;
    case ColumnAlarmTime:
        alert->SetAlarmDateTimie(ToDateTime(AValue));
        break;
    case ColumnSubject:
        alert->SetTemat(AValue.toString());
        break;
    default:
        break;
    }
    // Lookups kept beside the list (by ID, by alarm time) must not trust what they made before.
    FEmails.Touch();
    FModified = true;
}

void TAlertDataSource::DataChanged() {
    FRefreshInstant = Clock::Now();
    const int count = FEmails.Count();
    const int seen = static_cast<int>(FSeen.size());
    // The rows at the start and at the end that still hold the alerts they held.
    const int shorter = std::min(count, seen);
    int head = 0;
    while (head < shorter &&
           FSeen[static_cast<size_t>(head)].serial == FEmails.GetAlert(head)->Serial())
        ++head;
    int tail = 0;
    while (tail < shorter - head && FSeen[static_cast<size_t>(seen - 1 - tail)].serial ==
                                        FEmails.GetAlert(count - 1 - tail)->Serial())
        ++tail;
    const int removed = seen - head - tail;
    const int added = count - head - tail;

    if (removed > 0 && added > 0) {
        // Alerts replaced by others (a load, say): the grid reads the list afresh.
        beginResetModel();
        NoteAll();
        endResetModel();
        return;
    }
    if (removed > 0) {
        beginRemoveRows(QModelIndex(), head, head + removed - 1);
        FSeen.erase(FSeen.begin() + head, FSeen.begin() + head + removed);
        endRemoveRows();
    } else if (added > 0) {
        beginInsertRows(QModelIndex(), head, head + added - 1);
        std::vector<TSeenRow> fresh;
        fresh.reserve(static_cast<size_t>(added));
        for (int row = head; row < head + added; ++row)
            fresh.push_back(Note(row));
        FSeen.insert(FSeen.begin() + head, std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
        endInsertRows();
    }
    CompareRows(0, head);
    CompareRows(count - tail, count);
    NoteNextDue();
}

void TAlertDataSource::CompareRows(int from, int to, bool readList) {
    // Runs of neighbouring rows that changed in the same way are reported together.
    enum Change { None, Background, Text };
    int runStart = -1;
    Change runKind = None;
    const auto flush = [&](int end) {
        if (runKind == Background)
            Q_EMIT dataChanged(index(runStart, 0), index(end - 1, ColumnCount - 1),
                               {Qt::BackgroundRole});
        else if (runKind == Text)
            Q_EMIT dataChanged(index(runStart, 0), index(end - 1, ColumnCount - 1));
        runKind = None;
    };
    for (int row = from; row < to; ++row) {
        TSeenRow& seen = FSeen[static_cast<size_t>(row)];
        Change kind = None;
        const TAlert* alert = readList ? FEmails.GetAlert(row) : nullptr;
        const TDateTime alarm = alert ? alert->AlarmDateTimie() : seen.alarm;
        const bool overdue = alarm < FRefreshInstant;
        if (alert && (seen.alarm != alarm || seen.ID != alert->ID() ||
                      (seen.subject.constData() != alert->Temat().constData() &&
                       seen.subject != alert->Temat()))) {
            const QString& subject = alert->Temat();
            kind = Text;
            seen.alarm = alarm;
            seen.ID = alert->ID();
            seen.subject = subject;
            seen.overdue = overdue;
        } else if (seen.overdue != overdue) {
            kind = Background;
            seen.overdue = overdue;
        }
        if (kind != runKind) {
            flush(row);
            runStart = row;
            runKind = kind;
        }
    }
    flush(to);
}

QModelIndex TAlertDataSource::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || static_cast<size_t>(row) >= FSeen.size() || column < 0 ||
        column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

int TAlertDataSource::rowCount(const QModelIndex& parent) const {
    // The rows the grid has been told of, which the list may outgrow until the next refresh.
    return parent.isValid() ? 0 : static_cast<int>(FSeen.size());
}

int TAlertDataSource::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TAlertDataSource::data(const QModelIndex& index, int role) const {
    // The grid is answered from its note of the rows as of the last refresh: between a change of
    // the list and the DataChanged that follows it, the grid still sees the rows it was told of,
    // each with its own values, and never a row that has gone.
    if (!index.isValid() || static_cast<size_t>(index.row()) >= FSeen.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != SortRole)
        return {};
    const TSeenRow& seen = FSeen[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case ColumnID:
        return QVariant(static_cast<qint32>(seen.ID));
    case ColumnAlarmTime:
        if (role == SortRole)
            return seen.alarm;
        return QVariant(ToQDateTime(seen.alarm));
    case ColumnSubject:
        return QVariant(seen.subject);
    default:
        return {};
    }
}

bool TAlertDataSource::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    SetValue(index.row(), index.column(), value);
    // A view that edits a cell learns of the new value; the rest of the grid is not re-read.
    if (static_cast<size_t>(index.row()) < FSeen.size()) {
        const bool overdue = FSeen[static_cast<size_t>(index.row())].overdue;
        FSeen[static_cast<size_t>(index.row())] = Note(index.row());
        FSeen[static_cast<size_t>(index.row())].overdue = overdue;
        NoteNextDue();
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant TAlertDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnID:
        return QStringLiteral("ID");
    case ColumnAlarmTime:
        return QStringLiteral("Alarm time");
    case ColumnSubject:
        return QStringLiteral("Subject");
    case ColumnButtons:
        return QStringLiteral("Time shift (min)");
    default:
        return {};
    }
}

Qt::ItemFlags TAlertDataSource::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Time and subject are read-only; only the button column is worked in, through its delegate.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
