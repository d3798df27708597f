#include "gui/InputReminder.h"

#include "core/Clock.h"
#include "core/Errors.h"
#include "core/uDAT.h"
#include "gui/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>

TNewAlertFrm* NewAlertFrm = nullptr;

const QStringList TNewAlertFrm::TextFamilies{
    QStringLiteral("Tahoma"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
    QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed")};

namespace {
// The places the form is drawn for: left and top of each field, the gap between a label and its
// field, and the margin at the right of the form.
constexpr int LabelLeft = 11;
constexpr int FieldTop = 11;
constexpr int LabelGap = 8;
constexpr int RightMargin = 11;
constexpr QSize FormSize(500, 90);
constexpr QSize ButtonSize(75, 25);
constexpr int ButtonGap = 6;

// A label and the field that follows it on a page: the field's left edge and width at design
// size.
struct Pair {
    QLabel* label;
    QWidget* field;
    int left;
    int width;
};

// Lays out one page from left to right: each field at its design place unless its label needs
// more room, each label centred on its field's height. The last field takes the rest of the
// width. Returns the width the page needs at least.
int ArrangePage(const QList<Pair>& pairs, int pageWidth) {
    int x = LabelLeft;
    int needed = 0;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const Pair& pair = pairs[i];
        const QSize label = pair.label->sizeHint();
        const int fieldHeight = pair.field->sizeHint().height();
        pair.label->setGeometry(x, FieldTop + (fieldHeight - label.height()) / 2, label.width(),
                                label.height());
        const int left = std::max(pair.left, x + label.width() + LabelGap);
        const bool last = i + 1 == pairs.size();
        const int width = last ? std::max(pair.width, pageWidth - RightMargin - left) : pair.width;
        pair.field->setGeometry(left, FieldTop, width, fieldHeight);
        x = left + width + LabelGap;
        needed = left + pair.width + RightMargin;
    }
    return needed;
}
} // namespace

void TNewAlertFrm::ArrangeForFont() {
    // Every part of the form draws in the form's font. The program's style sheet keeps a widget
    // from taking its parent's font by itself (the pages, the fields and the buttons would each
    // get the application's font), so the font is handed to each one.
    for (QWidget* part : findChildren<QWidget*>())
        part->setFont(font());

    const QList<Pair> timerPage{{Label1, teTimer, 103, 41}, {Label2, teMessage, 274, 215}};
    const QList<Pair> clockPage{{Label3, teHour, 86, 59}, {Label4, teHourMessage, 226, 263}};
    // The form keeps its design size unless the font needs more; then it grows to fit.
    const int width =
        std::max({FormSize.width(), ArrangePage(timerPage, 0), ArrangePage(clockPage, 0)});
    ArrangePage(timerPage, width);
    ArrangePage(clockPage, width);

    int pageHeight = 41;
    for (const QWidget* field :
         std::initializer_list<const QWidget*>{teTimer, teMessage, teHour, teHourMessage})
        pageHeight = std::max(pageHeight, field->geometry().bottom() + 1 + 8);
    pgcMainPager->setGeometry(0, 0, width, pageHeight);
    Bevel1->setGeometry(0, pageHeight, width, 12);

    const QSize button = ButtonSize.expandedTo(btnOK->sizeHint()).expandedTo(cxButton2->sizeHint());
    const int buttonTop = pageHeight + 13;
    btnOK->setGeometry(width - 13 - button.width(), buttonTop, button.width(), button.height());
    cxButton2->setGeometry(btnOK->x() - ButtonGap - button.width(), buttonTop, button.width(),
                           button.height());
    const int height = std::max(FormSize.height(), buttonTop + button.height() + 11);
    setFixedSize(width, height);
}

namespace {
// Blanks and control characters off both ends, as the conversion of the minutes field expects.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    return text.mid(first, last - first);
}

// A decimal integer made of digits only; anything else (nothing, or digits split by a blank)
// is not a number.
int MinutesFromText(const QString& text) {
    const QString trimmed = TrimBlanks(text);
    bool ok = !trimmed.isEmpty();
    for (const QChar ch : trimmed)
        ok = ok && ch >= u'0' && ch <= u'9';
    const int minutes = ok ? trimmed.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError::InvalidInteger(trimmed);
    return minutes;
}

// The time field: Tab leaves it for the next field, as everywhere else in the dialog, instead of
// stepping from the hours to the minutes (typing the hours, or ":", or the arrow keys do that).
class TTimeField final : public QTimeEdit {
public:
    using QTimeEdit::QTimeEdit;

protected:
    bool focusNextPrevChild(bool next) override {
        return QAbstractSpinBox::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
    }
};
} // namespace

TNewAlertFrm::TNewAlertFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("NewAlertFrm"));
    setWindowTitle(QStringLiteral("New alert"));
    // Tahoma 11 px. Where Tahoma is missing, a family of similar width at the same size; the
    // form then makes room wherever its texts need more than the places it was drawn for.
    QFont text = font();
    text.setFamilies(TextFamilies);
    text.setPixelSize(11);
    setFont(text);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    pgcMainPager = new QTabWidget(this);
    pgcMainPager->setDocumentMode(true);
    pgcMainPager->tabBar()->hide();
    pgcMainPager->setFocusPolicy(Qt::NoFocus);
    cxTabSheet1 = new QWidget;
    cxTabSheet2 = new QWidget;
    pgcMainPager->addTab(cxTabSheet1, QString());
    pgcMainPager->addTab(cxTabSheet2, QString());

    Label1 = new QLabel(QStringLiteral("Remind me after:"), cxTabSheet1);
    Label2 = new QLabel(QStringLiteral("minutes - with message:"), cxTabSheet1);
    teMessage = new QLineEdit(cxTabSheet1);

    cxButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);

    // A single line along the top edge of a strip under the pages.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setStyleSheet(
        QStringLiteral("#Bevel1 { border: none; border-top: 1px solid palette(mid); }"));

    // Three optional digits; unfilled places show as blanks.
    teTimer = new QLineEdit(cxTabSheet1);
    teTimer->setInputMask(QStringLiteral("999"));

    Label3 = new QLabel(QStringLiteral("Remind me at:"), cxTabSheet2);
    teHour = new TTimeField(QTime(0, 0), cxTabSheet2);
    teHour->setDisplayFormat(QStringLiteral("HH:mm"));
    teHour->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Label4 = new QLabel(QStringLiteral("with message:"), cxTabSheet2);
    teHourMessage = new QLineEdit(cxTabSheet2);

    // OK, then the fields of the page shown (the hidden page's are skipped), then Cancel.
    setTabOrder(btnOK, teTimer);
    setTabOrder(teTimer, teMessage);
    setTabOrder(teMessage, teHour);
    setTabOrder(teHour, teHourMessage);
    setTabOrder(teHourMessage, cxButton2);

    ArrangeForFont();
}

TDateTime MinutesToTime(int minutes) {
    return minutes <= 0 ? 0 : MinutesSpan(minutes);
}

bool RaiseOpenAlertDialog() {
    if (!NewAlertFrm)
        return false;
    NewAlertFrm->setWindowState(NewAlertFrm->windowState() & ~Qt::WindowMinimized);
    NewAlertFrm->show();
    NewAlertFrm->raise();
    NewAlertFrm->activateWindow();
    return true;
}

bool IsOpenAlertDialogMinimized() {
    return NewAlertFrm && NewAlertFrm->isMinimized();
}

bool ShowAlertDialog(TAlert& alert, TAlertDialogMode mode, QWidget* owner) {
    // One dialog at a time: a request while one is open only brings it forward.
    if (RaiseOpenAlertDialog())
        return false;

    const auto dialog = std::make_unique<TNewAlertFrm>(owner);
    if (owner)
        dialog->setWindowModality(Qt::WindowModal);
    NewAlertFrm = dialog.get();
    // Declared after the dialog, so on every way out the pointer is cleared before it is freed.
    const struct Release {
        Release() = default;
        Release(const Release&) = delete;
        Release& operator=(const Release&) = delete;
        ~Release() { NewAlertFrm = nullptr; }
    } release;

    QTime editedTime;
    switch (mode) {
    case dmTimer:
        NewAlertFrm->pgcMainPager->setCurrentWidget(NewAlertFrm->cxTabSheet1);
        NewAlertFrm->teTimer->setFocus();
        break;
    case dmClock:
        NewAlertFrm->pgcMainPager->setCurrentWidget(NewAlertFrm->cxTabSheet2);
        NewAlertFrm->teHour->setFocus();
        break;
    case dmEdit:
        NewAlertFrm->setWindowTitle(QStringLiteral("Edit alert"));
        NewAlertFrm->pgcMainPager->setCurrentWidget(NewAlertFrm->cxTabSheet2);
        editedTime = TimeOf(alert.AlarmDateTimie());
        NewAlertFrm->teHour->setTime(editedTime);
        NewAlertFrm->teHourMessage->setText(alert.Temat());
        NewAlertFrm->teHour->setFocus();
        break;
    }
    CenterOnDesktop(*NewAlertFrm);
    // Opened by a hotkey the dialog belongs to a program in the background: ask for the focus
    // once it shows, so that the user can type at once.
    QTimer::singleShot(0, NewAlertFrm, [] {
        if (NewAlertFrm)
            NewAlertFrm->activateWindow();
    });

    if (NewAlertFrm->exec() != QDialog::Accepted)
        return false;

    // The fields as the user left them; Enter has already taken in a time still being typed.
    if (mode == dmTimer) {
        const int minutes = MinutesFromText(NewAlertFrm->teTimer->displayText());
        alert.SetAlarmDateTimie(Clock::Now() + MinutesToTime(minutes));
        alert.SetTemat(NewAlertFrm->teMessage->text());
        return true;
    }
    QTime time = NewAlertFrm->teHour->time();
    // An edited alert keeps its seconds unless the user typed another time; a typed time has none.
    if (mode == dmEdit && time.hour() == editedTime.hour() && time.minute() == editedTime.minute())
        time = editedTime;
    else
        time = QTime(time.hour(), time.minute());
    alert.SetAlarmDateTimie(DateOnly(Clock::Now()) + time.msecsSinceStartOfDay() / MSecsPerDay);
    alert.SetTemat(NewAlertFrm->teHourMessage->text());
    return true;
}
