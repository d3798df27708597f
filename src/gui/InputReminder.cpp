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

TNewAlertFrm* NewAlertFrm = nullptr;

const QStringList TNewAlertFrm::TextFamilies{
    QStringLiteral("Tahoma"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
    QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed")};

namespace {
QLabel* MakeLabel(QWidget* page, const QString& text, int left, int top) {
    auto* label = new QLabel(text, page);
    label->move(left, top);
    label->adjustSize();
    return label;
}

template <typename Edit> Edit* Place(Edit* edit, int left, int top, int width) {
    edit->setGeometry(left, top, width, edit->sizeHint().height());
    return edit;
}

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
    setFixedSize(500, 90);
    // Tahoma 11 px. Where Tahoma is missing, a family of similar width at the same size, so that
    // the labels still end before their fields; else the default family.
    QFont text = font();
    text.setFamilies(TextFamilies);
    text.setPixelSize(11);
    setFont(text);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(412, 54, 75, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    pgcMainPager = new QTabWidget(this);
    pgcMainPager->setGeometry(0, 0, 500, 41);
    pgcMainPager->setDocumentMode(true);
    pgcMainPager->tabBar()->hide();
    pgcMainPager->setFocusPolicy(Qt::NoFocus);
    cxTabSheet1 = new QWidget;
    cxTabSheet2 = new QWidget;
    pgcMainPager->addTab(cxTabSheet1, QString());
    pgcMainPager->addTab(cxTabSheet2, QString());

    Label1 = MakeLabel(cxTabSheet1, QStringLiteral("Remind me after:"), 11, 14);
    Label2 = MakeLabel(cxTabSheet1, QStringLiteral("minutes - with message:"), 152, 14);
    teMessage = Place(new QLineEdit(cxTabSheet1), 274, 11, 215);

    cxButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    cxButton2->setGeometry(331, 54, 75, 25);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);

    // A single line along the top edge of a strip under the pages.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(0, 41, 500, 12);
    Bevel1->setStyleSheet(
        QStringLiteral("#Bevel1 { border: none; border-top: 1px solid palette(mid); }"));

    // Three optional digits; unfilled places show as blanks.
    teTimer = Place(new QLineEdit(cxTabSheet1), 103, 11, 41);
    teTimer->setInputMask(QStringLiteral("999"));

    Label3 = MakeLabel(cxTabSheet2, QStringLiteral("Remind me at:"), 11, 14);
    teHour = Place(new TTimeField(QTime(0, 0), cxTabSheet2), 86, 11, 59);
    teHour->setDisplayFormat(QStringLiteral("HH:mm"));
    teHour->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Label4 = MakeLabel(cxTabSheet2, QStringLiteral("with message:"), 151, 14);
    teHourMessage = Place(new QLineEdit(cxTabSheet2), 226, 11, 263);

    // OK, then the fields of the page shown (the hidden page's are skipped), then Cancel.
    setTabOrder(btnOK, teTimer);
    setTabOrder(teTimer, teMessage);
    setTabOrder(teMessage, teHour);
    setTabOrder(teHour, teHourMessage);
    setTabOrder(teHourMessage, cxButton2);
}

TDateTime MinutesToTime(int minutes) {
    return minutes <= 0 ? 0 : MinutesSpan(minutes);
}

bool RaiseOpenAlertDialog() {
    if (!NewAlertFrm)
        return false;
    NewAlertFrm->show();
    NewAlertFrm->raise();
    NewAlertFrm->activateWindow();
    return true;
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
