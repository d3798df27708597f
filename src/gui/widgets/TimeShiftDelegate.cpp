#include "gui/widgets/TimeShiftDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

TTimeShiftDelegate::TTimeShiftDelegate(QStringList captions, QAbstractItemView* view)
    : QStyledItemDelegate(view), FCaptions(std::move(captions)), FView(view) {}

QRect TTimeShiftDelegate::ButtonRect(const QRect& cell, int index) const {
    const int count = static_cast<int>(FCaptions.size());
    if (count == 0 || index < 0 || index >= count)
        return {};
    const int left = cell.left() + cell.width() * index / count;
    const int right = cell.left() + cell.width() * (index + 1) / count;
    return QRect(left, cell.top(), right - left, cell.height()).adjusted(1, 1, -1, -1);
}

int TTimeShiftDelegate::ButtonAt(const QRect& cell, const QPoint& point) const {
    for (int i = 0; i < FCaptions.size(); ++i)
        if (ButtonRect(cell, i).contains(point))
            return i;
    return -1;
}

void TTimeShiftDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The cell's own background first (the row's colour, the selection), then the buttons.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, option.widget);

    for (int i = 0; i < FCaptions.size(); ++i) {
        QStyleOptionButton button;
        button.rect = ButtonRect(option.rect, i);
        button.text = FCaptions[i];
        button.fontMetrics = option.fontMetrics;
        button.palette = option.palette;
        button.state = QStyle::State_Enabled;
        button.state |= (FPressedCell == index && FPressedButton == i) ? QStyle::State_Sunken
                                                                       : QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }
}

QSize TTimeShiftDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    int width = 0;
    for (const QString& caption : FCaptions)
        width += option.fontMetrics.horizontalAdvance(caption) + 8;
    size.setWidth(std::max(size.width(), width));
    return size;
}

bool TTimeShiftDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int button = ButtonAt(option.rect, mouse->position().toPoint());

    if (type != QEvent::MouseButtonRelease) {
        FPressedCell = index;
        FPressedButton = button;
        if (FView)
            FView->viewport()->update(option.rect);
        return false;
    }
    const bool click = button >= 0 && FPressedCell == index && FPressedButton == button;
    FPressedCell = QPersistentModelIndex();
    FPressedButton = -1;
    if (FView)
        FView->viewport()->update(option.rect);
    if (!click)
        return false;
    // The handler acts on the focused row, so the clicked row becomes it first.
    if (FView)
        FView->setCurrentIndex(index);
    Q_EMIT ButtonClick(button);
    return true;
}
