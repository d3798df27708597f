#pragma once
// How the grid draws its text cells: date-times as hours and minutes in the user's format, no
// focus rectangle, and a tooltip with the full text of a cell whose text is cut off.

#include <QStyledItemDelegate>

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    // A little air above and below the text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Whether the cell's text, laid out as the cell draws it, needs more room than it has.
    bool TextIsCutOff(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
