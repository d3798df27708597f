#pragma once
// The alert grid's table view, flat and plain: horizontal lines between rows only, a narrow row
// indicator at the left that marks the focused row, visible columns sharing the width in fixed
// proportions, rows as tall as their wrapped text. A row is known by the value in its key column,
// so the focused row is found again after the data has been re-read.

#include <QHeaderView>
#include <QList>
#include <QSet>
#include <QTableView>
#include <QVariant>

// The vertical header as a row indicator: no numbers, a small arrow at the focused row.
class TRowIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit TRowIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class TGridView : public QTableView {
    Q_OBJECT
public:
    explicit TGridView(QWidget* parent = nullptr);

    // The visible columns share the view's width in these proportions, in column order; hidden
    // columns take no part.
    void SetColumnProportions(QList<int> proportions);
    // Columns that never show, whatever the model does; the user cannot show them either.
    void SetHiddenColumns(QSet<int> columns);
    // The column whose value names a row (it may be hidden).
    void SetKeyColumn(int column) { FKeyColumn = column; }
    // The key of the focused row; invalid when no row is focused.
    QVariant FocusedKey() const;

    void setModel(QAbstractItemModel* model) override;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyHiddenColumns();
    void FitColumns();
    void FitHeaderHeight();
    // After the model's reset, once the view, its headers and its selection have taken it in.
    void AfterReset();
    void RestoreFocus();

    QList<int> FProportions;
    QSet<int> FHiddenColumns;
    int FKeyColumn = 0;
    // The focused row's key and place, remembered while the list still matched the view; a
    // re-read looks for the key first and falls back to the place.
    QVariant FFocusedKey;
    int FFocusedRow = -1;
    int FFocusedColumn = -1;
    bool FFocusedSelected = false;
    bool FRestoring = false;
};
