#pragma once
// A grid column of text buttons drawn in every row. A click on a button first makes its row the
// view's current (focused) row, then reports the button's index; the handler reads the row from
// the view. The buttons share the cell's width evenly, at a push button's height for the view's
// font, centred in their row.
//
// The buttons are painted here with plain fills and lines, not through the style: the style
// renders each push button into a cached image keyed, among other things, by the palette it is
// given, and painting thousands of cells that way made the cache grow for as long as the window
// was shown. Each button is drawn once into a small image of its own (one per caption, size and
// state, for the look of the moment) and copied into every row from there: drawing antialiased
// rounded frames and text for four buttons in each row was most of the cost of repainting the
// grid. The images are dropped whenever the look changes, so they never number more than a few
// dozen.

#include <QColor>
#include <QFont>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>
#include <vector>

class QAbstractItemView;

class TTimeShiftDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TTimeShiftDelegate(QStringList captions, QAbstractItemView* view);

    const QStringList& Captions() const { return FCaptions; }
    // Where button index sits within a cell.
    QRect ButtonRect(const QRect& cell, int index) const;
    // The narrowest cell in which every caption shows whole.
    int MinimumWidth(const QFontMetrics& metrics) const;
    // A button's height for the font: the text with room above and below.
    static int ButtonHeight(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    // Emitted after the clicked row has become the view's current row.
    void ButtonClick(int AButtonIndex);
    // Emitted on the press of a button, before any click is reported, with the row's cell.
    void ButtonPressed(const QModelIndex& cell);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int ButtonAt(const QRect& cell, const QPoint& point) const;
    QFontMetrics Metrics() const;
    // The image of one button as the option's look draws it, made on first use.
    const QPixmap& ButtonImage(const QStyleOptionViewItem& option, QSize size, qreal pixelRatio,
                               int caption, bool sunken) const;

    // What a button's image depends on besides its caption, size and state.
    struct TLook {
        QColor face, border, text;
        QFont font;
        qreal pixelRatio = 0;
        bool operator==(const TLook&) const = default;
    };
    struct TButtonImage {
        QSize size;
        int caption = 0;
        bool sunken = false;
        QPixmap image;
    };
    mutable TLook FLook;
    mutable std::vector<TButtonImage> FImages;

    QStringList FCaptions;
    QAbstractItemView* FView;
    // The button held down, drawn sunken until the mouse is released.
    QPersistentModelIndex FPressedCell;
    int FPressedButton = -1;
};
