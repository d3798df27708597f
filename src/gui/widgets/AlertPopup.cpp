#include "gui/widgets/AlertPopup.h"

#include "gui/widgets/AlertWindowManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QFont PopupFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

enum class Glyph { Pin, Pinned, Close };

// The small glyphs of the caption buttons, drawn here so that they look the same everywhere and
// stay sharp at any scale: the pin leans while the window is free and stands filled once it is
// pinned.
QPixmap DrawGlyph(Glyph glyph, qreal ratio) {
    QPixmap pixmap(QSize(12, 12) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(70, 70, 70);
    painter.setPen(QPen(ink, 1.5));
    switch (glyph) {
    case Glyph::Pin:
        painter.translate(6, 6);
        painter.rotate(45);
        painter.translate(-6, -6);
        painter.drawRect(QRectF(3.5, 1.5, 5, 5));
        painter.drawLine(QPointF(1.5, 6.5), QPointF(10.5, 6.5));
        painter.drawLine(QPointF(6, 6.5), QPointF(6, 11));
        break;
    case Glyph::Pinned:
        painter.setBrush(ink);
        painter.drawRect(QRectF(3.5, 1.5, 5, 5));
        painter.drawLine(QPointF(1.5, 6.5), QPointF(10.5, 6.5));
        painter.drawLine(QPointF(6, 6.5), QPointF(6, 11));
        break;
    case Glyph::Close:
        painter.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
        painter.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
        break;
    }
    return pixmap;
}

QIcon CaptionGlyph(Glyph off, Glyph on) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(DrawGlyph(off, ratio), QIcon::Normal, QIcon::Off);
        icon.addPixmap(DrawGlyph(on, ratio), QIcon::Normal, QIcon::On);
    }
    return icon;
}

// The text broken into the lines that the width holds (at word boundaries, inside a word only
// where the word alone is wider), each line ending in a line break.
QStringList LinesOf(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
    }
    return lines;
}
QToolButton* MakeButton(QWidget* parent, const QIcon& icon, const QString& hint, int size) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(size, size));
    return button;
}
} // namespace

TAlertPopup::TAlertPopup(TAlertWindow& window, TAlertWindowManager& manager)
    // The type of a tool tip: the window manager leaves it alone (no focus, no frame, on top) and
    // showing it never activates it. It has no parent, so a dialog that is modal to the main
    // window does not block its buttons.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      FWindow(&window), FManager(manager) {
    // The user is typing elsewhere: appearing must not move the keyboard focus here.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(window.Caption());
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(250, 250, 250));
    colours.setColor(QPalette::WindowText, QColor(0, 0, 0));
    setPalette(colours);

    FCaptionLabel = new QLabel(window.Caption(), this);
    FCaptionLabel->setFont(PopupFont(13, true));
    FTextLabel = new QLabel(window.Text(), this);
    FTextLabel->setFont(PopupFont(11, false));
    // The window breaks the text into lines itself (FitHeightToText), also inside a word that is
    // wider than the window.
    FTextLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FTextLabel->setTextFormat(Qt::PlainText);
    FTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* pin = MakeButton(this, CaptionGlyph(Glyph::Pin, Glyph::Pinned), QString(), 12);
    pin->setCheckable(true);
    pin->setObjectName(QStringLiteral("pin"));
    FPin = pin;
    FClose = MakeButton(this, CaptionGlyph(Glyph::Close, Glyph::Close), QString(), 12);

    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(FCaptionLabel, 1);
    captionRow->addWidget(FPin);
    captionRow->addWidget(FClose);

    auto* body = new QHBoxLayout;
    const QIcon image = manager.Image(window.ImageIndex());
    if (window.ImageIndex() >= 0 && !image.isNull()) {
        auto* imageLabel = new QLabel(this);
        imageLabel->setPixmap(image.pixmap(32, 32));
        imageLabel->setAlignment(Qt::AlignTop);
        body->addWidget(imageLabel);
    }
    body->addWidget(FTextLabel, 1);

    auto* buttonRow = new QHBoxLayout;
    const auto& buttons = manager.WindowButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        QToolButton* button = MakeButton(this, buttons[i].image, buttons[i].hint, 16);
        connect(button, &QToolButton::clicked, this, [this, i] {
            if (FWindow)
                FManager.ButtonPressed(*FWindow, i);
        });
        buttonRow->addWidget(button);
        FButtons.append(button);
    }
    buttonRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(2);
    column->addLayout(captionRow);
    column->addLayout(body, 1);
    column->addLayout(buttonRow);
    FitHeightToText(window.Text());

    connect(pin, &QToolButton::toggled, this, [this](bool pinned) {
        if (!FWindow)
            return;
        FManager.PinChanged(*FWindow, pinned);
        if (pinned)
            FDisplayTimer.stop();
        else
            RestartDisplayTime();
    });
    connect(FClose, &QToolButton::clicked, this, &TAlertPopup::CloseWindow);

    FDisplayTimer.setSingleShot(true);
    connect(&FDisplayTimer, &QTimer::timeout, this, &TAlertPopup::CloseWindow);
}

TAlertPopup::~TAlertPopup() = default;

void TAlertPopup::FitHeightToText(const QString& text) {
    // The room the text has in a window of the usual size tells what the rest of it takes.
    setFixedSize(PopupWidth, PopupHeight);
    layout()->activate();
    const QRect room = FTextLabel->contentsRect();
    const int around = PopupHeight - room.height();
    const QFontMetrics metrics(FTextLabel->font());
    QStringList lines = LinesOf(text, FTextLabel->font(), room.width());
    const auto heightOf = [&](qsizetype count) {
        return around + static_cast<int>(count) * metrics.lineSpacing();
    };
    if (heightOf(lines.size()) > MaxPopupHeight) {
        // Too long for the tallest window: as many lines as fit, the last one cut with an
        // ellipsis, and the whole text in a tooltip.
        qsizetype fit = 1;
        while (heightOf(fit + 1) <= MaxPopupHeight)
            ++fit;
        const QString rest = lines.mid(fit - 1).join(u' ');
        lines = lines.mid(0, fit - 1);
        lines << metrics.elidedText(rest, Qt::ElideRight, room.width());
        FTextLabel->setToolTip(text);
        setToolTip(text);
        FTextCut = true;
    }
    FTextLabel->setText(lines.join(u'\n'));
    setFixedSize(PopupWidth, std::clamp(heightOf(lines.size()), PopupHeight, MaxPopupHeight));
}

QAbstractButton* TAlertPopup::WindowButton(int index) const {
    return FButtons.value(index);
}

void TAlertPopup::RestartDisplayTime() {
    if (!FWindow || FWindow->Pinned() || FHovered) {
        FDisplayTimer.stop();
        return;
    }
    FDisplayTimer.start(FManager.DisplayTime());
}

void TAlertPopup::Detach() {
    FWindow = nullptr;
    FDisplayTimer.stop();
}

void TAlertPopup::CloseWindow() {
    if (FWindow)
        FManager.Close(FWindow);
}

void TAlertPopup::enterEvent(QEnterEvent* event) {
    FHovered = true;
    FDisplayTimer.stop();
    QWidget::enterEvent(event);
}

void TAlertPopup::leaveEvent(QEvent* event) {
    FHovered = false;
    RestartDisplayTime();
    QWidget::leaveEvent(event);
}

void TAlertPopup::mousePressEvent(QMouseEvent* event) {
    // A right click that a button passed on is not "away from its buttons".
    const bool onButton =
        qobject_cast<QAbstractButton*>(childAt(event->position().toPoint())) != nullptr;
    if (event->button() == Qt::RightButton && !onButton) {
        CloseWindow();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TAlertPopup::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
