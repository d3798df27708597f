// Every text of the alert dialog reads whole where it is drawn, in the program's look, under the
// locale and the scale this run was started with (CTest runs it under several): each label and
// button has the width its text needs, each label ends before its field, every part lies inside
// the form, and the whole form draws in one typeface. The standard buttons of message boxes
// speak the locale's language, while the dialog keeps its own texts.

#include "DialogDriver.h"
#include "core/uDAT.h"
#include "gui/Translations.h"
#include "gui/widgets/FlatLook.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

Q_DECLARE_METATYPE(TAlertDialogMode)

namespace {
// Where a widget lies in the form's coordinates.
QRect InForm(const QWidget& widget, const QWidget& form) {
    return QRect(widget.mapTo(&form, QPoint(0, 0)), widget.size());
}
} // namespace

class TestDialogText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // As the program starts: its look, and Qt's own texts in the user's language.
        ApplyFlatLook(*qApp);
        InstallQtTranslations(*qApp);
    }

    void standardButtonsSpeakTheLocale() {
        const QString language = QLocale().name().section(u'_', 0, 0);
        const QMap<QString, QStringList> expected{
            {QStringLiteral("en"), {QStringLiteral("&Yes"), QStringLiteral("&No")}},
            {QStringLiteral("de"), {QStringLiteral("&Ja"), QStringLiteral("&Nein")}},
            {QStringLiteral("pl"), {QStringLiteral("&Tak"), QStringLiteral("&Nie")}},
        };
        if (!expected.contains(language))
            QSKIP("no expected texts for this locale");
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), expected[language][0]);
        QCOMPARE(box.button(QMessageBox::No)->text(), expected[language][1]);
    }

    void everyTextReadsWhole_data() {
        QTest::addColumn<TAlertDialogMode>("mode");
        QTest::newRow("timer") << dmTimer;
        QTest::newRow("clock") << dmClock;
        QTest::newRow("edit") << dmEdit;
    }
    void everyTextReadsWhole() {
        QFETCH(TAlertDialogMode, mode);
        TAlert alert(1);
        alert.SetTemat(QStringLiteral("Call back"));
        WhenDialogOpens([&](TNewAlertFrm& dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const QRect form = dialog.rect();
            QVERIFY(form.width() >= 500 && form.height() >= 90);
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

            const QString family = QFontInfo(dialog.font()).family();
            const QList<QWidget*> parts = dialog.findChildren<QWidget*>();
            for (const QWidget* part : parts) {
                QVERIFY2(QFontInfo(part->font()).family() == family,
                         qPrintable(QStringLiteral("%1 draws in %2, not %3")
                                        .arg(QLatin1String(part->metaObject()->className()),
                                             QFontInfo(part->font()).family(), family)));
                QCOMPARE(part->font().pixelSize(), dialog.font().pixelSize());
            }

            const struct {
                QLabel* label;
                QWidget* field;
                QString text;
            } pairs[] = {
                {dialog.Label1, dialog.teTimer, QStringLiteral("Remind me after:")},
                {dialog.Label2, dialog.teMessage, QStringLiteral("minutes - with message:")},
                {dialog.Label3, dialog.teHour, QStringLiteral("Remind me at:")},
                {dialog.Label4, dialog.teHourMessage, QStringLiteral("with message:")},
            };
            QWidget* page = mode == dmTimer ? dialog.cxTabSheet1 : dialog.cxTabSheet2;
            for (const auto& pair : pairs) {
                QCOMPARE(pair.label->text(), pair.text);
                const int needed = pair.label->fontMetrics().horizontalAdvance(pair.text);
                QVERIFY2(needed <= pair.label->contentsRect().width(),
                         qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3")
                                        .arg(pair.text)
                                        .arg(needed)
                                        .arg(pair.label->contentsRect().width())));
                QVERIFY2(pair.label->geometry().right() < pair.field->x(), qPrintable(pair.text));
                QVERIFY(pair.label->height() >= pair.label->fontMetrics().height());
                if (pair.label->parentWidget() != page)
                    continue;
                // on the page shown: inside the form, and the field fully visible too
                QVERIFY(form.contains(InForm(*pair.label, dialog)));
                QVERIFY(form.contains(InForm(*pair.field, dialog)));
                QVERIFY(pair.label->isVisible() && pair.field->isVisible());
            }

            // the buttons keep the form's texts, whatever the locale, and show them whole
            QCOMPARE(dialog.btnOK->text(), QStringLiteral("OK"));
            QCOMPARE(dialog.cxButton2->text(), QStringLiteral("Cancel"));
            for (const QPushButton* button : {dialog.cxButton2, dialog.btnOK}) {
                QVERIFY(form.contains(button->geometry()));
                QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) <
                        button->width() - 8);
                QVERIFY(button->size().expandedTo(button->sizeHint()) == button->size());
            }
            QVERIFY(dialog.cxButton2->geometry().right() < dialog.btnOK->x());
            // the buttons lie below the pages
            QVERIFY(dialog.btnOK->y() >= dialog.pgcMainPager->geometry().bottom());
            dialog.reject();
        });
        QVERIFY(!ShowAlertDialog(alert, mode));
    }
};

QTEST_MAIN(TestDialogText)
#include "test_dialog_text.moc"
