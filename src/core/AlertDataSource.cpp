#include "core/AlertDataSource.h"

#include "core/Errors.h"
#include "core/uDAT.h"

#include <QDateTime>
#include <QMetaType>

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
    : QAbstractTableModel(parent), FEmails(AMailList) {}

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
    FModified = true;
}

void TAlertDataSource::DataChanged() {
    beginResetModel();
    endResetModel();
}

int TAlertDataSource::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GetRecordCount();
}

int TAlertDataSource::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TAlertDataSource::data(const QModelIndex& index, int role) const {
    // The view may paint between a change of the list and the DataChanged that follows it, so a
    // row that has gone yields nothing instead of an error.
    if (!index.isValid() || index.row() >= FEmails.Count())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return GetValue(index.row(), index.column());
}

bool TAlertDataSource::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    SetValue(index.row(), index.column(), value);
    // A view that edits a cell learns of the new value; the rest of the grid is not re-read.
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
