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
