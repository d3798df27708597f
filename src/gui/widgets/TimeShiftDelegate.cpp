/*
 * Lays out, paints and handles clicks on a row of text buttons drawn in every cell of a column.
 * ButtonRect is the one source of button geometry: paint draws at its rectangles and ButtonAt
 * hit-tests against them, so what is clicked is what is shown. Painting fills the cell's
 * background, then copies each button from ButtonImage's cache, which holds one image per size,
 * caption and pressed state. Press and release share FPressedCell and FPressedButton, and a click
 * is reported only when the release lands on the button that was pressed, in the same cell.
 */
#include "gui/widgets/TimeShiftDelegate.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int ButtonGap = 1;       // empty pixels around each button inside the cell
constexpr int CaptionPadding = 5;  // room left and right of a caption inside its button
constexpr int CaptionAirAbove = 3; // room above (and below) a caption inside its button
} // namespace

TTimeShiftDelegate::TTimeShiftDelegate(QStringList captions, QAbstractItemView* view)
    : QStyledItemDelegate(view), FCaptions(std::move(captions)), FView(view) {}

QFontMetrics TTimeShiftDelegate::Metrics() const {
    return FView ? FView->fontMetrics() : QFontMetrics(QFont());
}

int TTimeShiftDelegate::ButtonHeight(const QFontMetrics& metrics) {
    return metrics.height() + 2 * CaptionAirAbove + 2; // the text, its air and the border
}

int TTimeShiftDelegate::MinimumWidth(const QFontMetrics& metrics) const {
    int widest = 0;
    for (const QString& caption : FCaptions)
        widest = std::max(widest, metrics.horizontalAdvance(caption));
    const int button = widest + 2 * CaptionPadding + 2;
    // Example: a widest caption of 40 pixels gives a 52-pixel button, 54 with its gaps, so four
    // captions need 216.
    return static_cast<int>(FCaptions.size()) * (button + 2 * ButtonGap);
}

QRect TTimeShiftDelegate::ButtonRect(const QRect& cell, int index) const {
    const int count = static_cast<int>(FCaptions.size());
    if (count == 0 || index < 0 || index >= count)
        return {};
    // Integer division hands the remainder to later slices: a 100-pixel cell with three buttons
    // splits at 0, 33, 66 and 100, and the gaps then trim each slice by one pixel a side.
    const int left = cell.left() + cell.width() * index / count;
    const int right = cell.left() + cell.width() * (index + 1) / count;
    // A button is as high as the font asks, never higher than the row, centred in it.
    const int height = std::min(ButtonHeight(Metrics()), cell.height() - 2 * ButtonGap);
    const int top = cell.top() + (cell.height() - height) / 2;
    return QRect(left, top, right - left, height).adjusted(ButtonGap, 0, -ButtonGap, 0);
}

int TTimeShiftDelegate::ButtonAt(const QRect& cell, const QPoint& point) const {
    for (int i = 0; i < FCaptions.size(); ++i)
        if (ButtonRect(cell, i).contains(point))
            return i;
    return -1;
}

void TTimeShiftDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    // The cell's own background first (the row's colour, then the selection over it).
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    if (cell.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(option.rect, cell.backgroundBrush);
    if (option.state.testFlag(QStyle::State_Selected))
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));

    // Images are drawn at the device's pixel ratio, so a scaled screen gets a sharp copy of each
    // button and not a stretched one.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    for (int i = 0; i < FCaptions.size(); ++i) {
        const QRect button = ButtonRect(option.rect, i);
        if (button.isEmpty())
            continue;
        // FPressedCell is persistent, so the sunken button stays with its row even if rows move
        // while the mouse is held down.
        const bool sunken = FPressedCell == index && FPressedButton == i;
        painter->drawPixmap(button.topLeft(), ButtonImage(option, button.size(), ratio, i, sunken));
    }
    painter->restore();
}

const QPixmap& TTimeShiftDelegate::ButtonImage(const QStyleOptionViewItem& option, QSize size,
                                               qreal pixelRatio, int caption, bool sunken) const {
    const TLook look{option.palette.color(QPalette::Active, QPalette::Button),
                     option.palette.color(QPalette::Active, QPalette::Mid),
                     option.palette.color(QPalette::Active, QPalette::ButtonText), option.font,
                     pixelRatio};
    // A new look, or more sizes than rows of one look ever need (a window being resized):
    // the images start afresh.
    constexpr size_t MostImages = 64;
    if (!(look == FLook) || FImages.size() >= MostImages) {
        FLook = look;
        FImages.clear();
    }
    for (const TButtonImage& made : FImages)
        if (made.size == size && made.caption == caption && made.sunken == sunken)
            return made.image;

    // The pixmap is made in device pixels, then given the ratio so that it is drawn at the
    // button's logical size.
    QPixmap image(size * pixelRatio);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(look.font);
    // The half-pixel inset puts the antialiased one-pixel border on pixel centres, keeping it
    // crisp and inside the image.
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(look.border);
    painter.setBrush(sunken ? look.face.darker(115) : look.face.lighter(103));
    painter.drawRoundedRect(frame, 2.5, 2.5);
    painter.setPen(look.text);
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine,
                     FCaptions[static_cast<qsizetype>(caption)]);
    painter.end();
    FImages.push_back({size, caption, sunken, std::move(image)});
    // The reference is only good until the next call, which may clear the vector or grow it; paint
    // draws it at once.
    return FImages.back().image;
}

QSize TTimeShiftDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& /*index*/) const {
    return {MinimumWidth(option.fontMetrics), ButtonHeight(option.fontMetrics) + 2 * ButtonGap};
}

bool TTimeShiftDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Other mouse buttons leave the pressed state alone and are not consumed.
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int button = ButtonAt(option.rect, mouse->position().toPoint());

    // A double click is handled as a fresh press, so the release that follows it can click again.
    if (type != QEvent::MouseButtonRelease) {
        FPressedCell = index;
        // A press beside the buttons is recorded as -1, so its release never counts as a click.
        FPressedButton = button;
        if (button >= 0)
            Q_EMIT ButtonPressed(index);
        if (FView)
            FView->viewport()->update(option.rect);
        // Returning false leaves the press to the view as well, for its own selection handling.
        return false;
    }
    const bool click = button >= 0 && FPressedCell == index && FPressedButton == button;
    // Every left release clears the pressed state, so the sunken button is redrawn raised even
    // when no click results.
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
    // Returning true marks the release as consumed.
    return true;
}
