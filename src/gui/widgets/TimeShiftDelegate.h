#pragma once
// A grid column of text buttons drawn in every row. A click on a button first makes its row the
// view's current (focused) row, then reports the button's index; the handler reads the row from
// the view. The buttons share the cell's width evenly.

#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>

class QAbstractItemView;

class TTimeShiftDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TTimeShiftDelegate(QStringList captions, QAbstractItemView* view);

    const QStringList& Captions() const { return FCaptions; }
    // Where button index sits within a cell.
    QRect ButtonRect(const QRect& cell, int index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void ButtonClick(int AButtonIndex);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int ButtonAt(const QRect& cell, const QPoint& point) const;

    QStringList FCaptions;
    QAbstractItemView* FView;
    // The button held down, drawn sunken until the mouse is released.
    QPersistentModelIndex FPressedCell;
    int FPressedButton = -1;
};
