#include "gui/widgets/GridSorting.h"

#include "gui/widgets/FlatLook.h"

#include <QBrush>

namespace {
QVariant Alignment(bool centred, int extraFlags = 0) {
    const Qt::Alignment alignment =
        centred ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant(static_cast<int>(alignment.toInt()) | extraFlags);
}
} // namespace

TGridSorting::TGridSorting(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortLocaleAware(true);
}

QVariant TGridSorting::data(const QModelIndex& index, int role) const {
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && FContentStyle &&
        sourceModel()) {
        const QModelIndex source = mapToSource(index);
        // The data may hold fewer records than the view until its next refresh.
        if (!source.isValid() || source.row() >= sourceModel()->rowCount())
            return {};
        // A cell with a background of its own gets a text colour that reads on it, whatever
        // the palette's text colour is.
        if (const std::optional<QColor> colour = FContentStyle(source.row()))
            return role == Qt::BackgroundRole ? QBrush(*colour) : QBrush(ReadableTextOn(*colour));
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.isValid())
        return Alignment(FCentredColumns.contains(index.column()));
    return QSortFilterProxyModel::data(index, role);
}

QVariant TGridSorting::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        // A caption that does not fit wraps, and the header grows to hold it.
        return Alignment(FCentredColumns.contains(section), Qt::TextWordWrap);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

void TGridSorting::sort(int column, Qt::SortOrder order) {
    FSortKeys.clear();
    const QAbstractItemModel* source = sourceModel();
    const int rows = source && column >= 0 ? source->rowCount() : 0;
    FSortKeys.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        const QVariant value = source->index(row, column).data(sortRole());
        if (value.metaType().id() != QMetaType::Double && value.metaType().id() != QMetaType::Int) {
            FSortKeys.clear();
            break;
        }
        FSortKeys.push_back(value.toDouble());
    }
    QSortFilterProxyModel::sort(column, order);
    // Later sorts of single rows (after a change) read the data again.
    FSortKeys.clear();
}

bool TGridSorting::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!FSortKeys.empty() && static_cast<size_t>(left.row()) < FSortKeys.size() &&
        static_cast<size_t>(right.row()) < FSortKeys.size())
        return FSortKeys[static_cast<size_t>(left.row())] <
               FSortKeys[static_cast<size_t>(right.row())];
    // A sort of a long list asks this some million times: a pair of numbers (times as day
    // counts, IDs) skips the general comparison of variants.
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    const int typeA = a.metaType().id();
    const int typeB = b.metaType().id();
    if (typeA == QMetaType::Double && typeB == QMetaType::Double)
        return a.toDouble() < b.toDouble();
    if (typeA == QMetaType::Int && typeB == QMetaType::Int)
        return a.toInt() < b.toInt();
    return QSortFilterProxyModel::lessThan(left, right);
}
