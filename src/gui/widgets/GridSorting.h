#pragma once
// The sorting layer between a grid and its data: the user sorts by clicking a column header
// without the data being reordered. It also answers what the grid's look asks per cell: the
// background chosen by a content-style handler for the cell's record (its row in the data, not
// in the view), and the alignment of centred columns.
//
// The order is a table of the data's rows, sorted on a key read once per row (a number, or a
// collation key for text); rows of equal keys keep the order they had. While the rows stand
// still, sorting the same column the other way round turns the table over instead of sorting
// again. A row that changes, comes or goes is moved, put or taken at its place by a binary
// search, so a change costs in proportion to the change, not to the list.

#include <QAbstractProxyModel>
#include <QCollatorSortKey>
#include <QColor>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

class TGridSorting : public QAbstractProxyModel {
    Q_OBJECT
public:
    // Asked for each painted cell with the record's row in the source model.
    using ContentStyle = std::function<std::optional<QColor>(int sourceRow)>;

    explicit TGridSorting(QObject* parent = nullptr);
    ~TGridSorting() override;

    void SetContentStyle(ContentStyle handler) { FContentStyle = std::move(handler); }
    // Cell text and header caption of these columns are centred.
    void SetCentredColumns(QSet<int> columns) { FCentredColumns = std::move(columns); }

    // The role whose values rows are sorted by: numbers compare as numbers, anything else as
    // text, case-insensitively in the order of the user's language.
    void setSortRole(int role) { FSortRole = role; }
    int sortRole() const { return FSortRole; }
    int sortColumn() const { return FSortColumn; }
    Qt::SortOrder sortOrder() const { return FOrder; }
    // While off, changed rows keep their places; turning it on sorts the rows again at once.
    void setDynamicSortFilter(bool enable);
    bool dynamicSortFilter() const { return FDynamic; }

    void setSourceModel(QAbstractItemModel* source) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // Whether the data's row a belongs before row b in the order asked for.
    bool Before(int a, int b) const;
    bool SameKey(int a, int b) const;
    // The view row at which the data's row belongs among the rows of the table (where it is
    // not itself), after those of an equal key.
    int PlaceOf(int sourceRow) const;
    // Reads the sort column's key of every data row; of rows [first, last] only, when the keys
    // are of numbers and stay so.
    void ReadKeys();
    bool ReadKeys(int first, int last);
    void SortAll();
    void Identity();
    void RebuildFromSource();
    // Moves view rows about under the layout signals, carrying persistent indexes along.
    void Reorder(std::vector<int> newOrder);

    void SourceReset();
    void SourceRowsInserted(const QModelIndex& parent, int first, int last);
    void SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void SourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);

    ContentStyle FContentStyle;
    QSet<int> FCentredColumns;
    int FSortRole = Qt::DisplayRole;
    int FSortColumn = -1;
    Qt::SortOrder FOrder = Qt::AscendingOrder;
    bool FDynamic = true;
    // View row -> data row, and back.
    std::vector<int> FToSource;
    std::vector<int> FFromSource;
    // The sort column's key for each data row while a column is sorted: numbers when every
    // row's value is a number, else collation keys of the values' text.
    bool FNumeric = true;
    std::vector<double> FNumbers;
    std::vector<QCollatorSortKey> FTexts;
    // The table is in the order of FKeys for FSortColumn and FOrder.
    bool FSorted = false;
    // Connections to the source model.
    std::vector<QMetaObject::Connection> FConnections;
};
