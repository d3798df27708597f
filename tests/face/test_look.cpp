// The program's look on a dark desktop: the palette stays dark and every text drawn on the
// toolbar, the grid's header and rows, and an overdue row's light red reads well on what it is
// drawn on. Checked on the pixels the window draws.

#include "Fakes.h"
#include "MainFormAccess.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {
// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
               0.0722 * channel(colour.blueF());
    };
    const double one = luminance(a) + 0.05;
    const double two = luminance(b) + 0.05;
    return std::max(one, two) / std::min(one, two);
}

// The contrast between the background of a drawn area (its most common colour) and its text
// (the drawn colour farthest from that background).
double TextContrast(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(QColor(background), QColor(it.key())));
    return best;
}

QPalette DarkDesktop() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}
} // namespace

class TestLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The desktop's palette is in place before the program applies its look.
        QApplication::setPalette(DarkDesktop());
    }

    void darkDesktopStaysDarkAndReadable() {
        MainFormFixture fixture;
        TMainForm& form = fixture.Create();
        AddAlertTo(form, 1, QStringLiteral("Overdue call"), fixture::Now - 1);
        AddAlertTo(form, 2, QStringLiteral("Later call"), fixture::Now + 1);
        form.show();
        form.resize(454, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);

        const QImage window = form.grab().toImage();
        const auto area = [&](const QWidget* part) {
            return window.copy(QRect(part->mapTo(&form, QPoint(0, 0)), part->size()));
        };
        const QImage toolbar = area(UI(form).dxBarButton(5));
        QVERIFY(QColor(toolbar.pixel(1, 1)).lightness() < 128);
        QVERIFY2(TextContrast(toolbar) >= 4.5, "the quit button's caption");
        QVERIFY2(TextContrast(area(UI(form).dxBarButton(1))) >= 4.5, "the hide button's caption");
        QVERIFY2(TextContrast(area(UI(form).cxAlarmView()->horizontalHeader())) >= 4.5,
                 "the header");

        // the rows: the plain one on the dark base, the overdue one on its light red
        QTableView* view = UI(form).cxAlarmView();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex subject = view->model()->index(row, 2);
            const QRect cell = view->visualRect(subject);
            const QImage drawn =
                window.copy(QRect(view->viewport()->mapTo(&form, cell.topLeft()), cell.size()));
            const bool overdue = subject.data().toString().startsWith(u'O');
            QCOMPARE(QColor(drawn.pixel(2, 2)) == QColor(255, 179, 179), overdue);
            QVERIFY2(TextContrast(drawn) >= 4.5, qPrintable(subject.data().toString()));
        }
    }
};

QTEST_MAIN(TestLook)
#include "test_look.moc"
