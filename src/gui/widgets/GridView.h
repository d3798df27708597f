#pragma once
// The alert grid's table view, flat and plain: horizontal lines between rows only, a narrow row
// indicator at the left that marks the focused row, visible columns sharing the width in fixed
// proportions (each at least as wide as its content needs), rows as tall as their wrapped text.
// A row is known by the value in its key column, so the focused row is found again after the
// data has been re-read.
//
// Row heights are measured lazily: a row is measured when it is about to be painted, and again
// only when its data or its column widths change. A refresh, a scroll or a sort therefore costs in
// proportion to the rows on screen, never to the whole list.

#include <QHeaderView>
#include <QList>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTableView>
#include <QVariant>
#include <vector>

class TGridRowMeasures;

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
    // The column of date-times shown as hours and minutes: it is kept wide enough for the
    // locale's widest time of day and for its caption on one line beside a sort arrow.
    void SetTimeColumn(int column);
    // The key of the focused row; invalid when no row is focused.
    QVariant FocusedKey() const;
    // The width the time column needs: its widest time text and its caption on one line.
    int TimeColumnWidthNeeded() const;

    // Keeps the rows where they are, whatever changes, until the pointer leaves that cell: a
    // button clicked in a sorted grid must not move its row away from under the pointer.
    void HoldOrderWhilePointerIn(const QModelIndex& cell);
    bool OrderHeld() const { return FHolding; }

    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    // The Delete key was pressed with the grid focused.
    void DeleteKeyPressed();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyHiddenColumns();
    void FitColumns();
    void FitHeaderHeight();
    // The height of a row of one line of text (and of the buttons): every row starts with it.
    int OneLineHeight() const;
    // Forgets every row's measured height; rows are measured again as they come into view.
    void ForgetRowHeights();
    // Measures the rows that the viewport shows and have not been measured since they changed.
    void MeasureVisibleRows();
    void ReleaseHeldOrder();
    void BeforeReset();
    // After the model's reset, once the view, its headers and its selection have taken it in.
    void AfterReset();
    void AfterRowsRemoved();
    void RestoreFocus(int fallbackRow);

    QList<int> FProportions;
    QSet<int> FHiddenColumns;
    int FKeyColumn = 0;
    int FTimeColumn = -1;
    // Which rows' heights have been measured since their data last changed.
    TGridRowMeasures* FMeasures;
    bool FMeasuring = false;
    // The cell whose buttons were pressed; rows keep their order until the pointer leaves it.
    QPersistentModelIndex FHeldCell;
    bool FHolding = false;
    // The focused row's key and place, remembered while the list still matched the view; a
    // re-read looks for the key first and falls back to the place.
    QVariant FFocusedKey;
    int FFocusedRow = -1;
    int FFocusedColumn = -1;
    bool FFocusedSelected = false;
    bool FRestoring = false;
    // The focused row is among those being removed.
    bool FFocusRemoved = false;
    int FRemovedAt = -1;
    int FScrollBeforeReset = 0;
};
