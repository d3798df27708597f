#include "gui/widgets/GridView.h"

#include "gui/widgets/GridDelegate.h"
#include "gui/widgets/GridRowMeasures.h"

#include "gui/widgets/GridSorting.h"
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int IndicatorWidth = 12;
constexpr int FocusFrameWidth = 2;
} // namespace

TRowIndicator::TRowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
    // The view sets each row's height as it measures the row.
    setSectionResizeMode(QHeaderView::Fixed);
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

TGridView::TGridView(QWidget* parent) : QTableView(parent), FMeasures(new TGridRowMeasures(this)) {
    setVerticalHeader(new TRowIndicator(this));
    setItemDelegate(new TGridDelegate(this));
    setShowGrid(false);
    setWordWrap(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pointer moves without a button held tell when a held order may be released.
    viewport()->setMouseTracking(true);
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

void TGridView::SetTimeColumn(int column) {
    FTimeColumn = column;
    FitColumns();
}

int TGridView::TimeColumnWidthNeeded() const {
    if (!model() || FTimeColumn < 0)
        return 0;
    // The widest of the day's 1,440 times as the cell shows them, laid out on one line.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.features &= ~QStyleOptionViewItem::WrapText;
    option.displayAlignment = Qt::AlignCenter;
    const QAbstractItemDelegate* delegate = itemDelegateForColumn(FTimeColumn);
    if (!delegate)
        delegate = itemDelegate();
    const auto* styled = qobject_cast<const QStyledItemDelegate*>(delegate);
    const QDate day(2001, 1, 1);
    int widest = 0;
    QString widestText;
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const QString text =
            styled ? styled->displayText(QDateTime(day, QTime(minute / 60, minute % 60)), locale())
                   : QTime(minute / 60, minute % 60).toString();
        const int width = option.fontMetrics.horizontalAdvance(text);
        if (width > widest) {
            widest = width;
            widestText = text;
        }
    }
    option.text = widestText;
    const int cell =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    // The style's text margins, left and right, which the cell keeps free of text.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // The caption beside the sort arrow, on one line, as the header measures its sections.
    const int caption = horizontalHeader()->sectionSizeHint(FTimeColumn);
    return std::max(cell + margin, caption);
}

void TGridView::FitColumns() {
    if (!model())
        return;
    QList<int> visible;
    for (int column = 0; column < model()->columnCount() && column < FProportions.size(); ++column)
        if (!isColumnHidden(column))
            visible.append(column);
    if (visible.isEmpty())
        return;
    // What each column needs to show its content whole: the time column its widest time and
    // its caption, a column of buttons (any other delegate's hint) what its delegate asks.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QList<int> minimum;
    for (const int column : visible) {
        int needed = 0;
        if (column == FTimeColumn)
            needed = TimeColumnWidthNeeded();
        else if (const QAbstractItemDelegate* delegate = itemDelegateForColumn(column))
            needed = delegate->sizeHint(option, QModelIndex()).width();
        minimum.append(needed);
    }
    // Each column gets its share of the width; a column whose share is less than it needs gets
    // what it needs, and the others share what is left, in their proportions.
    const int width = viewport()->width();
    QList<bool> fixed(visible.size(), false);
    QList<int> widths(visible.size(), 0);
    for (bool settled = false; !settled;) {
        settled = true;
        int room = width;
        int total = 0;
        for (int i = 0; i < visible.size(); ++i)
            fixed[i] ? room -= minimum[i] : total += FProportions[visible[i]];
        for (int i = 0; i < visible.size(); ++i) {
            if (fixed[i]) {
                widths[i] = minimum[i];
                continue;
            }
            widths[i] =
                total > 0
                    ? static_cast<int>(qint64(std::max(room, 0)) * FProportions[visible[i]] / total)
                    : 0;
            if (widths[i] < minimum[i]) {
                fixed[i] = true;
                settled = false;
            }
        }
    }
    // The widest column that is not held at its need takes what rounding left over.
    int used = 0;
    for (const int w : std::as_const(widths))
        used += w;
    int flexible = -1;
    for (int i = 0; i < visible.size(); ++i)
        if (!fixed[i] && (flexible < 0 || widths[i] > widths[flexible]))
            flexible = i;
    if (flexible < 0)
        flexible = static_cast<int>(visible.size()) - 1;
    widths[flexible] = std::max(widths[flexible] + width - used, 0);

    bool changed = false;
    for (int i = 0; i < visible.size(); ++i)
        if (columnWidth(visible[i]) != widths[i]) {
            setColumnWidth(visible[i], widths[i]);
            changed = true;
        }
    if (changed)
        ForgetRowHeights();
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

int TGridView::OneLineHeight() const {
    if (!model())
        return verticalHeader()->defaultSectionSize();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    int height = 0;
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const QAbstractItemDelegate* delegate = itemDelegateForColumn(column);
        if (!delegate)
            delegate = itemDelegate();
        height = std::max(height, delegate->sizeHint(option, QModelIndex()).height());
    }
    return std::max(height, 1);
}

void TGridView::ForgetRowHeights() {
    FMeasures->ForgetAll();
    const int oneLine = OneLineHeight();
    if (verticalHeader()->defaultSectionSize() != oneLine)
        verticalHeader()->setDefaultSectionSize(oneLine);
    viewport()->update();
}

void TGridView::MeasureVisibleRows() {
    if (!model() || FMeasuring)
        return;
    const int rows = model()->rowCount();
    int row = rowAt(0);
    if (row < 0)
        return;
    FMeasuring = true;
    // Positions are followed here row by row: asking the header after each resize would make
    // it recount every section's place.
    int y = rowViewportPosition(row);
    const int bottom = viewport()->height();
    QHeaderView* header = verticalHeader();
    for (; row < rows && y < bottom; ++row) {
        if (isRowHidden(row))
            continue;
        if (!FMeasures->Measured(row)) {
            FMeasures->SetMeasured(row);
            const int height = sizeHintForRow(row);
            if (height > 0 && header->sectionSize(row) != height)
                header->resizeSection(row, height);
        }
        y += header->sectionSize(row);
    }
    FMeasuring = false;
}

bool TGridView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        FitColumns();
        break;
    case QEvent::Paint:
        MeasureVisibleRows();
        break;
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        if (FHolding) {
            const QPoint at = static_cast<QSinglePointEvent*>(event)->position().toPoint();
            if (!visualRect(FHeldCell).contains(at))
                ReleaseHeldOrder();
        }
        break;
    case QEvent::Leave:
        ReleaseHeldOrder();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void TGridView::HoldOrderWhilePointerIn(const QModelIndex& cell) {
    auto* sorting = qobject_cast<TGridSorting*>(model());
    if (!sorting || !cell.isValid())
        return;
    FHeldCell = cell;
    FHolding = true;
    sorting->setDynamicSortFilter(false);
}

void TGridView::ReleaseHeldOrder() {
    if (!FHolding)
        return;
    FHolding = false;
    FHeldCell = QPersistentModelIndex();
    // Turning the sorting back on sorts the rows again at once.
    if (auto* sorting = qobject_cast<TGridSorting*>(model()))
        sorting->setDynamicSortFilter(true);
}

void TGridView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QHeaderView* rows = verticalHeader();
    if (!model() || rows->count() == 0)
        return;
    QPainter painter(viewport());
    // Lines between rows only, across the columns.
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
    // While the grid has the keyboard, a frame in the highlight colour marks the focused row.
    const QModelIndex current = currentIndex();
    if (hasFocus() && current.isValid() && !isRowHidden(current.row())) {
        // The application's highlight, stronger than the pale selection the style sheet gives
        // the grid, so that the frame shows on a selected row too.
        QPen pen(QGuiApplication::palette().color(QPalette::Highlight), FocusFrameWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRect row(0, rowViewportPosition(current.row()), right + 1, rowHeight(current.row()));
        const int half = FocusFrameWidth / 2;
        painter.drawRect(row.adjusted(half, half, -half, -half));
    }
}

void TGridView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        Q_EMIT DeleteKeyPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TGridView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void TGridView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void TGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange ||
        event->type() == QEvent::StyleChange)
        FitColumns();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ForgetRowHeights();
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
    viewport()->update();
}

void TGridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    if (!FRestoring)
        FFocusedSelected = selectionModel()->hasSelection();
}

void TGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // A change of colour only needs a repaint; a change of text may change the row's height.
    const bool text =
        roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    if (!text || !topLeft.isValid())
        return;
    FMeasures->Forget(topLeft.row(), bottomRight.row());
    // Rows on screen are measured again at once; a new height repaints what it moves, and the
    // base class has repainted the changed cells.
    MeasureVisibleRows();
}

void TGridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // Runs before the selection model moves the focus to the row above: the row that takes
    // the removed one's place is focused instead, afterwards.
    const QModelIndex current = currentIndex();
    if (!parent.isValid() && current.isValid() && current.row() >= start && current.row() <= end) {
        FFocusRemoved = true;
        FRemovedAt = start;
        FRestoring = true;
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void TGridView::setModel(QAbstractItemModel* newModel) {
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    ReleaseHeldOrder();
    QTableView::setModel(newModel);
    // Which rows are measured is noted by the data's rows, which a sort does not move.
    FMeasures->SetViewModel(newModel);
    // Connected after the view, the headers and the selection model connected theirs, so these
    // run once all of them have taken the change in.
    if (!newModel)
        return;
    connect(newModel, &QAbstractItemModel::modelAboutToBeReset, this, &TGridView::BeforeReset);
    connect(newModel, &QAbstractItemModel::modelReset, this, &TGridView::AfterReset);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent) {
        if (!parent.isValid())
            AfterRowsRemoved();
    });
    ForgetRowHeights();
}

void TGridView::BeforeReset() {
    FScrollBeforeReset = verticalScrollBar()->value();
    ReleaseHeldOrder();
}

void TGridView::AfterReset() {
    ApplyHiddenColumns();
    FitColumns();
    ForgetRowHeights();
    RestoreFocus(FFocusedRow);
    // The user's place in the list stays where it was.
    verticalScrollBar()->setValue(FScrollBeforeReset);
}

void TGridView::AfterRowsRemoved() {
    if (!FFocusRemoved)
        return;
    FFocusRemoved = false;
    FRestoring = false;
    const int scroll = verticalScrollBar()->value();
    FFocusedKey = QVariant();
    RestoreFocus(FRemovedAt);
    verticalScrollBar()->setValue(scroll);
}

void TGridView::RestoreFocus(int fallbackRow) {
    if (!model() || !selectionModel() || fallbackRow < 0)
        return;
    const int count = model()->rowCount();
    if (count == 0) {
        FFocusedRow = -1;
        return;
    }
    int row = -1;
    for (int r = 0; r < count && FFocusedKey.isValid(); ++r)
        if (model()->index(r, FKeyColumn).data(Qt::EditRole) == FFocusedKey) {
            row = r;
            break;
        }
    // The focused record is gone: the row that took its place is focused, or the last one.
    if (row < 0)
        row = qMin(fallbackRow, count - 1);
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
