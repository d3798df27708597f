#pragma once
// The sorting layer between a grid and its data: the user sorts by clicking a column header
// without the data being reordered. It also answers what the grid's look asks per cell: the
// background chosen by a content-style handler for the cell's record (its row in the data, not
// in the view), and the alignment of centred columns.

#include <QColor>
#include <QSet>
#include <QSortFilterProxyModel>
#include <functional>
#include <optional>
#include <vector>

class TGridSorting : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // Asked for each painted cell with the record's row in the source model.
    using ContentStyle = std::function<std::optional<QColor>(int sourceRow)>;

    explicit TGridSorting(QObject* parent = nullptr);

    void SetContentStyle(ContentStyle handler) { FContentStyle = std::move(handler); }
    // Cell text and header caption of these columns are centred.
    void SetCentredColumns(QSet<int> columns) { FCentredColumns = std::move(columns); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // A sort by a column of numbers reads each row's number once, not at every comparison.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    // Numbers compare as numbers directly; everything else as the base class compares it.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ContentStyle FContentStyle;
    QSet<int> FCentredColumns;
    // While sort runs: the sort column's number for each source row, when they all are numbers.
    std::vector<double> FSortKeys;
};
