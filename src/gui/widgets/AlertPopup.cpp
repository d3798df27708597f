#include "gui/widgets/AlertPopup.h"

#include "gui/widgets/AlertWindowManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFont PopupFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The small glyphs of the caption buttons, drawn here so that they look the same everywhere.
QIcon CaptionGlyph(bool pin) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1.5));
    if (pin) {
        painter.drawRect(QRectF(3.5, 1.5, 5, 5));
        painter.drawLine(QPointF(1.5, 6.5), QPointF(10.5, 6.5));
        painter.drawLine(QPointF(6, 6.5), QPointF(6, 11));
    } else {
        painter.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
        painter.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    }
    return QIcon(pixmap);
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
    setFixedSize(PopupWidth, PopupHeight);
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
    FTextLabel->setWordWrap(true);
    FTextLabel->setTextFormat(Qt::PlainText);
    FTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* pin = MakeButton(this, CaptionGlyph(true), QString(), 12);
    pin->setCheckable(true);
    FPin = pin;
    FClose = MakeButton(this, CaptionGlyph(false), QString(), 12);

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
