#include "gui/widgets/GridView.h"

#include "gui/widgets/GridDelegate.h"

#include <QEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int IndicatorWidth = 12;
}

TRowIndicator::TRowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::ResizeToContents);
}

QSize TRowIndicator::sizeHint() const {
    return {IndicatorWidth, QHeaderView::sizeHint().height()};
}

void TRowIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Window));
    painter->setPen(palette().color(QPalette::Midlight));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        // A small arrow pointing at the row, centred in the section.
        const QPoint centre = rect.center();
        const QPolygon arrow{QPoint(centre.x() - 2, centre.y() - 4),
                             QPoint(centre.x() + 2, centre.y()),
                             QPoint(centre.x() - 2, centre.y() + 4)};
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::Highlight));
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

TGridView::TGridView(QWidget* parent) : QTableView(parent) {
    setVerticalHeader(new TRowIndicator(this));
    setItemDelegate(new TGridDelegate(this));
    setShowGrid(false);
    setWordWrap(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    // The header builds its sections afresh when the model's columns arrive or change.
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] {
        ApplyHiddenColumns();
        FitColumns();
    });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        if (model())
            FitHeaderHeight();
    });
}

void TGridView::SetHiddenColumns(QSet<int> columns) {
    FHiddenColumns = std::move(columns);
    ApplyHiddenColumns();
    FitColumns();
}

void TGridView::ApplyHiddenColumns() {
    for (const int column : std::as_const(FHiddenColumns))
        if (column < horizontalHeader()->count() && !isColumnHidden(column))
            setColumnHidden(column, true);
}

void TGridView::SetColumnProportions(QList<int> proportions) {
    FProportions = std::move(proportions);
    FitColumns();
}

void TGridView::FitColumns() {
    if (!model())
        return;
    QList<int> visible;
    int total = 0;
    for (int column = 0; column < model()->columnCount() && column < FProportions.size(); ++column)
        if (!isColumnHidden(column)) {
            visible.append(column);
            total += FProportions[column];
        }
    if (visible.isEmpty() || total <= 0)
        return;
    // Each column gets its share; the last one takes what rounding left over.
    const int width = viewport()->width();
    int used = 0;
    for (int i = 0; i < visible.size(); ++i) {
        const int column = visible[i];
        const int share = i + 1 == visible.size()
                              ? width - used
                              : static_cast<int>(qint64(width) * FProportions[column] / total);
        if (columnWidth(column) != share)
            setColumnWidth(column, share);
        used += share;
    }
    FitHeaderHeight();
}

void TGridView::FitHeaderHeight() {
    // The header is at least 23 pixels high and grows so that a wrapped caption shows in full.
    constexpr int MinimumHeight = 23;
    constexpr int TextPadding = 12; // left and right padding and the section's borders
    constexpr int SortArrowRoom = 14;
    const QHeaderView* header = horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    int needed = MinimumHeight;
    for (int column = 0; column < header->count(); ++column) {
        if (isColumnHidden(column))
            continue;
        const QString caption = model()->headerData(column, Qt::Horizontal).toString();
        int room = columnWidth(column) - TextPadding;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
            room -= SortArrowRoom;
        const QRect text =
            metrics.boundingRect(QRect(0, 0, qMax(room, 1), 1 << 20), Qt::TextWordWrap, caption);
        needed = qMax(needed, text.height() + 10);
    }
    if (horizontalHeader()->minimumHeight() != needed)
        horizontalHeader()->setMinimumHeight(needed);
}

bool TGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        FitColumns();
    return QTableView::viewportEvent(event);
}

void TGridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // Lines between rows only, across the columns.
    const QHeaderView* rows = verticalHeader();
    if (!model() || rows->count() == 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Midlight));
    const int right = qMin(viewport()->width(), horizontalHeader()->length()) - 1;
    const int first = qMax(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows->count() - 1;
    for (int row = first; row <= last; ++row) {
        if (isRowHidden(row))
            continue;
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.drawLine(0, y, right, y);
    }
}

QVariant TGridView::FocusedKey() const {
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid())
        return {};
    return model()->index(current.row(), FKeyColumn).data(Qt::EditRole);
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!FRestoring) {
        FFocusedKey = FocusedKey();
        FFocusedRow = current.isValid() ? current.row() : -1;
        if (current.isValid())
            FFocusedColumn = current.column();
    }
    verticalHeader()->viewport()->update();
}

void TGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (!FRestoring)
        FFocusedSelected = selectionModel()->hasSelection();
}

void TGridView::setModel(QAbstractItemModel* newModel) {
    if (model())
        disconnect(model(), &QAbstractItemModel::modelReset, this, &TGridView::AfterReset);
    QTableView::setModel(newModel);
    // Connected after the view, the headers and the selection model connected theirs, so this
    // runs once all of them have dropped their old state.
    if (newModel)
        connect(newModel, &QAbstractItemModel::modelReset, this, &TGridView::AfterReset);
}

void TGridView::AfterReset() {
    ApplyHiddenColumns();
    FitColumns();
    RestoreFocus();
}

void TGridView::RestoreFocus() {
    if (!model() || !selectionModel() || FFocusedRow < 0)
        return;
    const int count = model()->rowCount();
    if (count == 0)
        return;
    int row = -1;
    for (int r = 0; r < count && FFocusedKey.isValid(); ++r)
        if (model()->index(r, FKeyColumn).data(Qt::EditRole) == FFocusedKey) {
            row = r;
            break;
        }
    // The focused record is gone: the row that took its place is focused, or the last one.
    if (row < 0)
        row = qMin(FFocusedRow, count - 1);
    FRestoring = true;
    int column = FFocusedColumn;
    for (int c = 0; c < model()->columnCount() && (column < 0 || isColumnHidden(column)); ++c)
        column = c;
    const QModelIndex index = model()->index(row, column);
    // A focused row that the user had deselected comes back focused but not selected.
    selectionModel()->setCurrentIndex(
        index, FFocusedSelected ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                : QItemSelectionModel::NoUpdate);
    FRestoring = false;
    FFocusedKey = FocusedKey();
    FFocusedRow = row;
}
