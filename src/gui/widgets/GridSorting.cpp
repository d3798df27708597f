/*
 * A flat proxy that sorts a table's rows by one column. FToSource gives the source row for each
 * view row, and FFromSource is its inverse, rebuilt after every change, with -1 for a source row
 * not shown. Keys of the sort column are cached by source row: in FNumbers while every value is a
 * number, else as collator sort keys in FTexts. Source resets and layout or column changes rebuild
 * everything. A few inserted or edited rows are placed one by one by binary search, and larger
 * changes trigger a full stable sort. Reorder moves persistent indexes along with every
 * reordering.
 */
#include "gui/widgets/GridSorting.h"

#include "gui/widgets/FlatLook.h"

#include <QBrush>
#include <QCollator>
#include <algorithm>

namespace {
QVariant Alignment(bool centred, int extraFlags = 0) {
    const Qt::Alignment alignment =
        centred ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    // extraFlags are OR'ed onto the alignment; the header passes Qt::TextWordWrap.
    return QVariant(static_cast<int>(alignment.toInt()) | extraFlags);
}

bool IsNumber(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QCollator TextOrder() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// More rows than this changed at once are put in order by a whole sort.
constexpr int MostRowsPlacedOneByOne = 16;
} // namespace

TGridSorting::TGridSorting(QObject* parent) : QAbstractProxyModel(parent) {}

TGridSorting::~TGridSorting() {
    for (const QMetaObject::Connection& connection : FConnections)
        disconnect(connection);
}

void TGridSorting::setSourceModel(QAbstractItemModel* source) {
    // The whole swap runs inside one reset: connections, identity table and sort are all rebuilt
    // before endResetModel.
    beginResetModel();
    for (const QMetaObject::Connection& connection : FConnections)
        disconnect(connection);
    FConnections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        // Each "about to" signal opens a reset that SourceReset closes on the matching finished
        // signal, so every begin has its end.
        const auto reset = [this] {
            beginResetModel();
        };
        FConnections = {
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this, reset),
            connect(source, &QAbstractItemModel::modelReset, this, &TGridSorting::SourceReset),
            // The data's own rows or columns moving about are taken as a reset.
            connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, reset),
            connect(source, &QAbstractItemModel::layoutChanged, this, &TGridSorting::SourceReset),
            connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, reset),
            connect(source, &QAbstractItemModel::columnsInserted, this, &TGridSorting::SourceReset),
            connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, reset),
            connect(source, &QAbstractItemModel::columnsRemoved, this, &TGridSorting::SourceReset),
            connect(source, &QAbstractItemModel::rowsInserted, this,
                    &TGridSorting::SourceRowsInserted),
            connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    &TGridSorting::SourceRowsAboutToBeRemoved),
            connect(source, &QAbstractItemModel::rowsRemoved, this,
                    &TGridSorting::SourceRowsRemoved),
            connect(source, &QAbstractItemModel::dataChanged, this,
                    &TGridSorting::SourceDataChanged),
            connect(source, &QAbstractItemModel::headerDataChanged, this,
                    &QAbstractItemModel::headerDataChanged),
            connect(source, &QObject::destroyed, this,
                    [this] {
                        // On the source's destruction every table is emptied inside a reset, so no
                        // index maps into the freed model.
                        beginResetModel();
                        FToSource.clear();
                        FFromSource.clear();
                        FNumbers.clear();
                        FTexts.clear();
                        endResetModel();
                    }),
        };
    }
    Identity();
    // A sort column chosen earlier carries over to the new source.
    if (FSortColumn >= 0)
        SortAll();
    endResetModel();
}

void TGridSorting::SourceReset() {
    Identity();
    if (FSortColumn >= 0) {
        // Sorts FToSource directly instead of through Reorder: the view is already inside a reset,
        // so no layout signals or persistent index moves are sent.
        ReadKeys();
        std::stable_sort(FToSource.begin(), FToSource.end(),
                         [this](int a, int b) { return Before(a, b); });
        RebuildFromSource();
        FSorted = true;
    }
    endResetModel();
}

void TGridSorting::Identity() {
    // Identity order: view row n shows source row n, and FSorted is cleared until a sort runs.
    const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
    FToSource.resize(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        FToSource[static_cast<size_t>(row)] = row;
    RebuildFromSource();
    FSorted = false;
}

void TGridSorting::RebuildFromSource() {
    const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
    // -1 marks a source row that has no view row, as new rows have during SourceRowsInserted
    // before they are placed.
    FFromSource.assign(static_cast<size_t>(std::max(rows, 0)), -1);
    for (size_t view = 0; view < FToSource.size(); ++view) {
        const int source = FToSource[view];
        if (source >= 0 && static_cast<size_t>(source) < FFromSource.size())
            FFromSource[static_cast<size_t>(source)] = static_cast<int>(view);
    }
}

QModelIndex TGridSorting::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this ||
        static_cast<size_t>(proxyIndex.row()) >= FToSource.size())
        return {};
    return sourceModel()->index(FToSource[static_cast<size_t>(proxyIndex.row())],
                                proxyIndex.column());
}

QModelIndex TGridSorting::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.row() < 0 ||
        static_cast<size_t>(sourceIndex.row()) >= FFromSource.size())
        return {};
    const int view = FFromSource[static_cast<size_t>(sourceIndex.row())];
    // A source row the view does not show maps to an invalid index.
    return view < 0 ? QModelIndex() : index(view, sourceIndex.column());
}

QModelIndex TGridSorting::index(int row, int column, const QModelIndex& parent) const {
    // The model is flat: a valid parent has no children.
    if (parent.isValid() || row < 0 || static_cast<size_t>(row) >= FToSource.size() || column < 0 ||
        column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TGridSorting::parent(const QModelIndex& /*child*/) const {
    return {};
}

int TGridSorting::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FToSource.size());
}

int TGridSorting::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool TGridSorting::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && !FToSource.empty();
}

QVariant TGridSorting::data(const QModelIndex& index, int role) const {
    // Both colour roles come from the same FContentStyle colour, looked up by source row; the
    // foreground is derived from that background.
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
    return QAbstractProxyModel::data(index, role);
}

QVariant TGridSorting::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        // A caption that does not fit wraps, and the header grows to hold it.
        return Alignment(FCentredColumns.contains(section), Qt::TextWordWrap);
    if (orientation == Qt::Horizontal)
        return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
    return QAbstractProxyModel::headerData(section, orientation, role);
}

// ---- the order

bool TGridSorting::Before(int a, int b) const {
    // Swapping the arguments instead of negating the result keeps equal keys false both ways,
    // which stable_sort and the upper_bound in PlaceOf need.
    if (FOrder == Qt::DescendingOrder)
        std::swap(a, b);
    if (FNumeric)
        return FNumbers[static_cast<size_t>(a)] < FNumbers[static_cast<size_t>(b)];
    return FTexts[static_cast<size_t>(a)].compare(FTexts[static_cast<size_t>(b)]) < 0;
}

bool TGridSorting::SameKey(int a, int b) const {
    if (FNumeric)
        return FNumbers[static_cast<size_t>(a)] == FNumbers[static_cast<size_t>(b)];
    return FTexts[static_cast<size_t>(a)].compare(FTexts[static_cast<size_t>(b)]) == 0;
}

int TGridSorting::PlaceOf(int sourceRow) const {
    // upper_bound puts a row after every row with an equal key: with ascending view keys 1, 3, 3,
    // 5 and a new key 3, the place is 3. FToSource must already be in Before order.
    const auto place = std::upper_bound(FToSource.begin(), FToSource.end(), sourceRow,
                                        [this](int row, int other) { return Before(row, other); });
    return static_cast<int>(place - FToSource.begin());
}

void TGridSorting::ReadKeys() {
    FNumeric = true;
    FNumbers.clear();
    FTexts.clear();
    const QAbstractItemModel* source = sourceModel();
    const int rows = source && FSortColumn >= 0 ? source->rowCount() : 0;
    FNumbers.reserve(static_cast<size_t>(rows));
    // Reading stops at the first value that is not a number; the whole column is then read again
    // as text.
    for (int row = 0; row < rows && FNumeric; ++row) {
        const QVariant value = source->index(row, FSortColumn).data(FSortRole);
        FNumeric = IsNumber(value);
        // Numbers compare by value: 2 sorts before 10, as text it would not.
        FNumbers.push_back(value.toDouble());
    }
    if (FNumeric)
        return;
    // A value that is not a number: the column sorts as text.
    FNumbers.clear();
    const QCollator collator = TextOrder();
    FTexts.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        FTexts.push_back(
            collator.sortKey(source->index(row, FSortColumn).data(FSortRole).toString()));
}

bool TGridSorting::ReadKeys(int first, int last) {
    // Keys are read afresh where a row's value turns from a number to text, or back.
    const size_t rows = FNumeric ? FNumbers.size() : FTexts.size();
    // A range outside the cached keys cannot be patched: everything is reread and false tells the
    // caller not to place rows one by one.
    if (first < 0 || static_cast<size_t>(last) >= rows) {
        ReadKeys();
        return false;
    }
    const QCollator collator = TextOrder();
    for (int row = first; row <= last; ++row) {
        const QVariant value = sourceModel()->index(row, FSortColumn).data(FSortRole);
        // A value changing between number and text forces a full reread, since the cache holds
        // only one kind of key.
        if (FNumeric != IsNumber(value)) {
            ReadKeys();
            return false;
        }
        if (FNumeric)
            FNumbers[static_cast<size_t>(row)] = value.toDouble();
        else
            FTexts[static_cast<size_t>(row)] = collator.sortKey(value.toString());
    }
    return true;
}

void TGridSorting::SortAll() {
    ReadKeys();
    // Starting from the current order, rows with equal keys keep the order they already have in
    // the view.
    std::vector<int> order = FToSource;
    if (FNumeric) {
        // Numbers are sorted beside their rows, where the sort reads them one after another.
        std::vector<std::pair<double, int>> keyed;
        keyed.reserve(order.size());
        for (const int row : order)
            keyed.emplace_back(FNumbers[static_cast<size_t>(row)], row);
        const bool ascending = FOrder == Qt::AscendingOrder;
        std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
            // Descending compares b < a, which leaves equal keys tied so that the sort stays
            // stable.
            return ascending ? a.first < b.first : b.first < a.first;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            order[i] = keyed[i].second;
    } else {
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return Before(a, b); });
    }
    Reorder(std::move(order));
    FSorted = true;
}

void TGridSorting::sort(int column, Qt::SortOrder order) {
    if (!sourceModel())
        return;
    if (column < 0 || column >= columnCount()) {
        // No column: the rows in the data's own order.
        FSortColumn = -1;
        // With no column, the sort column becomes -1, which turns off the placing of inserted and
        // edited rows.
        FSorted = false;
        std::vector<int> identity(FToSource.size());
        for (size_t row = 0; row < identity.size(); ++row)
            identity[row] = static_cast<int>(row);
        Reorder(std::move(identity));
        return;
    }
    // Already sorted the same way: nothing to do.
    if (FSorted && column == FSortColumn && order == FOrder)
        return;
    if (FSorted && column == FSortColumn) {
        // The same rows in the other direction: the table turned over, each run of equal keys
        // turned back so that such rows keep the order they had.
        FOrder = order;
        // Example: ascending keys 1, 2, 2, 3 on rows A, B, C, D reverse to D, C, B, A; the run C,
        // B of equal keys turns back to B, C, giving D, B, C, A.
        std::vector<int> turned(FToSource.rbegin(), FToSource.rend());
        for (size_t start = 0; start < turned.size();) {
            size_t end = start + 1;
            // SameKey ignores FOrder, so runs of equal keys are found in either direction.
            while (end < turned.size() && SameKey(turned[start], turned[end]))
                ++end;
            std::reverse(turned.begin() + static_cast<std::ptrdiff_t>(start),
                         turned.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        }
        Reorder(std::move(turned));
        return;
    }
    FSortColumn = column;
    FOrder = order;
    SortAll();
}

void TGridSorting::setDynamicSortFilter(bool enable) {
    if (FDynamic == enable)
        return;
    FDynamic = enable;
    // Turning dynamic sorting back on sorts rows that changed while it was off.
    if (FDynamic && FSortColumn >= 0 && !FSorted)
        SortAll();
}

void TGridSorting::Reorder(std::vector<int> newOrder) {
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes are read after layoutAboutToBeChanged, as the model protocol
    // requires.
    const QModelIndexList from = persistentIndexList();
    const std::vector<int> oldOrder = std::exchange(FToSource, std::move(newOrder));
    RebuildFromSource();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
        // Each persistent index goes from its old view row through the old order to a source row,
        // then through the new FFromSource to its new view row; a row that is gone becomes
        // invalid.
        const int source = static_cast<size_t>(index.row()) < oldOrder.size()
                               ? oldOrder[static_cast<size_t>(index.row())]
                               : -1;
        const int view = source >= 0 && static_cast<size_t>(source) < FFromSource.size()
                             ? FFromSource[static_cast<size_t>(source)]
                             : -1;
        to.append(view >= 0 ? createIndex(view, index.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- changes of the data

void TGridSorting::SourceRowsInserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // The rows the view knows keep their data rows, now numbered past the new ones.
    for (int& source : FToSource)
        if (source >= first)
            source += count;
    // Example: rows 0..4, two rows inserted at 2; the old rows 2, 3, 4 become 4, 5, 6, and the new
    // rows 2 and 3 have no view row yet.
    RebuildFromSource();
    bool keysRead = true;
    if (FSortColumn >= 0) {
        // Placeholder keys keep the cache indexed by source row until ReadKeys(first, last) fills
        // them. A new text value in a numeric column makes that call reread everything and return
        // false.
        if (FNumeric)
            FNumbers.insert(FNumbers.begin() + first, static_cast<size_t>(count), 0.0);
        else
            FTexts.insert(FTexts.begin() + first, static_cast<size_t>(count),
                          TextOrder().sortKey(QString()));
        keysRead = ReadKeys(first, last);
    }
    const bool place = FSortColumn >= 0 && FDynamic && FSorted && keysRead;
    if (place && count <= MostRowsPlacedOneByOne) {
        for (int source = first; source <= last; ++source) {
            // Each new row is announced on its own. PlaceOf searches an order that does not yet
            // hold this row but does hold the ones placed before it.
            const int view = PlaceOf(source);
            beginInsertRows(QModelIndex(), view, view);
            FToSource.insert(FToSource.begin() + view, source);
            RebuildFromSource();
            endInsertRows();
        }
        return;
    }
    if (FSortColumn < 0) {
        // Unsorted, the view's rows are the data's, in its order.
        beginInsertRows(QModelIndex(), first, last);
        for (int source = first; source <= last; ++source)
            FToSource.insert(FToSource.begin() + source, source);
        RebuildFromSource();
        endInsertRows();
        return;
    }
    // Many rows (a load): after the others, then all put in order at once.
    const int end = static_cast<int>(FToSource.size());
    // Rows are appended at the end and announced once. SortAll then orders them, or FSorted stays
    // false, so the next sort call sorts in full.
    beginInsertRows(QModelIndex(), end, end + count - 1);
    for (int source = first; source <= last; ++source)
        FToSource.push_back(source);
    RebuildFromSource();
    endInsertRows();
    if (FDynamic)
        SortAll();
    else
        FSorted = false;
}

void TGridSorting::SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    std::vector<int> views;
    for (int source = first; source <= last; ++source)
        if (static_cast<size_t>(source) < FFromSource.size() &&
            FFromSource[static_cast<size_t>(source)] >= 0)
            views.push_back(FFromSource[static_cast<size_t>(source)]);
    // Sorted view rows let neighbouring ones be grouped into runs.
    std::sort(views.begin(), views.end());
    // Runs of neighbouring view rows, the last first, so that earlier rows keep their numbers.
    for (size_t end = views.size(); end > 0;) {
        size_t start = end - 1;
        // Example: view rows 2, 3, 4 and 7 are removed as 7, then 2..4.
        while (start > 0 && views[start - 1] + 1 == views[start])
            --start;
        beginRemoveRows(QModelIndex(), views[start], views[end - 1]);
        FToSource.erase(FToSource.begin() + views[start], FToSource.begin() + views[end - 1] + 1);
        RebuildFromSource();
        endRemoveRows();
        end = start;
    }
}

void TGridSorting::SourceRowsRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    const int count = last - first + 1;
    // Source numbers above the removed range shift down: removing 2..3 turns 5 into 3.
    for (int& source : FToSource)
        if (source > last)
            source -= count;
    if (FSortColumn >= 0) {
        const auto erase = [first, last](auto& keys) {
            // Keys are erased only where the cache covers the whole removed range.
            if (static_cast<size_t>(last) < keys.size())
                keys.erase(keys.begin() + first, keys.begin() + last + 1);
        };
        FNumeric ? erase(FNumbers) : erase(FTexts);
    }
    RebuildFromSource();
}

void TGridSorting::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles) {
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const int first = topLeft.row();
    const int last = bottomRight.row();
    // The view rows that show the changed data, told in one stretch from the first to the last.
    int top = -1;
    int bottom = -1;
    for (int source = first; source <= last; ++source) {
        const int view = static_cast<size_t>(source) < FFromSource.size()
                             ? FFromSource[static_cast<size_t>(source)]
                             : -1;
        if (view < 0)
            continue;
        top = top < 0 ? view : std::min(top, view);
        bottom = std::max(bottom, view);
    }
    // One signal spans the lowest to the highest affected view row, unchanged rows between
    // included. If source rows 4 and 5 show at view rows 1 and 9, the signal covers 1..9.
    if (top >= 0)
        Q_EMIT dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()),
                           roles);

    // The key has changed only when the sort column lies inside the changed columns and the roles
    // are empty (meaning all), or include the sort, display or edit role.
    const bool keyChanged = FSortColumn >= topLeft.column() &&
                            FSortColumn <= bottomRight.column() &&
                            (roles.isEmpty() || roles.contains(FSortRole) ||
                             roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole));
    if (FSortColumn < 0 || !keyChanged)
        return;
    const bool keysRead = ReadKeys(first, last);
    if (!FDynamic) {
        // The rows hold still; the next sort puts them in order.
        FSorted = false;
        return;
    }
    // A full sort is needed when the keys were reread, the order is already stale, or more than 16
    // rows changed.
    if (!keysRead || !FSorted || last - first + 1 > MostRowsPlacedOneByOne) {
        SortAll();
        return;
    }
    for (int source = first; source <= last; ++source) {
        const int view = FFromSource[static_cast<size_t>(source)];
        if (view < 0)
            continue;
        const auto at = static_cast<size_t>(view);
        // A row is in place when it does not sort before its upper neighbour and its lower
        // neighbour does not sort before it.
        const bool inPlace = (at == 0 || !Before(source, FToSource[at - 1])) &&
                             (at + 1 >= FToSource.size() || !Before(FToSource[at + 1], source));
        if (inPlace)
            continue;
        // The new place is searched without the row itself: a copy without the row is swapped in,
        // searched and swapped back. Each moved row is then its own Reorder, with one layout
        // change per row.
        std::vector<int> order = FToSource;
        order.erase(order.begin() + view);
        std::swap(order, FToSource);
        const int place = PlaceOf(source);
        std::swap(order, FToSource);
        order.insert(order.begin() + place, source);
        Reorder(std::move(order));
    }
}
