/*
 * Draws the grid's text cells. Date-time values show only their time of day, in the locale's short
 * time format with the seconds removed. Each row gets six extra pixels of height, and cells are
 * painted without the focus state. A tooltip request shows a cell's full text only when
 * TextIsCutOff finds that the text overflows its room. Both helpEvent and TextIsCutOff call
 * initStyleOption, so the text they measure and show is the text that paint draws.
 */
#include "gui/widgets/GridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

namespace {
// The user's short time format with any seconds taken out: the grid shows hours and minutes.
QString HoursAndMinutesFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes a colon or dot followed by one or two s, so "HH:mm:ss" becomes "HH:mm" and "h:mm:ss
    // AP" becomes "h:mm AP"; being static, the pattern is built once.
    static const QRegularExpression seconds(QStringLiteral("[:.]s{1,2}"));
    format.remove(seconds);
    return format;
}
} // namespace

QString TGridDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    // Only QDateTime values take this path and their date is dropped: 14:05:37 on any day shows
    // "14:05" under "HH:mm". Every other type goes to the base class.
    if (value.metaType().id() == QMetaType::QDateTime)
        return locale.toString(value.toDateTime().time(), HoursAndMinutesFormat(locale));
    return QStyledItemDelegate::displayText(value, locale);
}

QSize TGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The width stays as the base class gives it; only the height grows, by 6 pixels.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 6);
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    // The flag is cleared on a copy, so the style draws no focus rectangle while the caller's
    // option stays unchanged.
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
}

bool TGridDelegate::TextIsCutOff(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    // Fills the text, font metrics, alignment and features from the model, so the check measures
    // what paint would draw.
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return false;
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The text's room inside the cell, less the margins the style draws it with.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                           .adjusted(margin, 0, -margin, 0);
    const bool wrap = opt.features.testFlag(QStyleOptionViewItem::WrapText);
    // A height of 1 << 20 leaves the layout uncapped vertically, so wrapped text reports its full
    // height. The result overflows in width for single-line text and in height for wrapped text.
    const QRect needed = opt.fontMetrics.boundingRect(
        QRect(room.topLeft(), QSize(room.width(), 1 << 20)),
        static_cast<int>(opt.displayAlignment) | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine),
        opt.text);
    return needed.width() > room.width() || needed.height() > room.height();
}

bool TGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                              const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Events other than tooltips, and calls with no event or view, are left to the base class.
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (index.isValid() && TextIsCutOff(option, index)) {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Passing the cell's rect makes Qt hide the tooltip once the pointer leaves that cell.
        QToolTip::showText(event->globalPos(), opt.text, view, option.rect);
    } else {
        // A cell whose text fits shows no tooltip and closes one that another cell left open.
        QToolTip::hideText();
    }
    // True in both branches, so the base class never shows the model's own tooltip text.
    return true;
}
