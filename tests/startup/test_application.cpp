// The application object and its boxes: an error that leaves an event handler is shown in the
// standard error box and the program carries on; the box's text follows the full-stop rule; the
// confirmation has Yes as its default.

#include "core/Errors.h"
#include "gui/Application.h"
#include "gui/Boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Runs check on the modal box once it is open, then answers it with key.
void WhenBoxOpens(std::function<void(QMessageBox&)> check, Qt::Key key) {
    // A zero-delay timer only fires once an event loop runs, and the modal box's own loop is the
    // first to run, so the check sees the box while it is open rather than before it exists.
    QTimer::singleShot(0, qApp, [check = std::move(check), key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed QVERIFY here returns from this lambda only, so the check and the key are
        // skipped; the test's own checked flag then reports a box that never appeared.
        QVERIFY(box);
        check(*box);
        // Answering closes the box, which ends its loop and lets the blocking call that opened it
        // return.
        QTest::keyClick(box, key);
    });
}

// Throws the error it is given whenever it receives an event of type Throw.
class ThrowingObject : public QObject {
public:
    // A type above QEvent::User is never sent by Qt itself, so only this test's sendEvent and
    // postEvent calls reach the throwing branch.
    static constexpr auto Throw = static_cast<QEvent::Type>(QEvent::User + 1);
    std::function<void()> thrower;
    int handled = 0;

    // Every other event goes to QObject::event, so timers and deferred deletes on this object
    // behave as usual.
    bool event(QEvent* event) override {
        if (event->type() != Throw)
            return QObject::event(event);
        // The count rises before the throw, so it includes events whose handler threw: in the
        // test, two throwing events plus one quiet one give 3.
        ++handled;
        if (thrower)
            thrower();
        return true;
    }
};
} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function; without it the next test would still use an answerer that
    // captured the previous test's locals, and the on-screen tests need the real boxes.
    void cleanup() { Boxes::SetAnswererForTesting({}); }

    // The rows show the full-stop rule: a stop is added after a letter or digit, ASCII or not, but
    // not after ')', a quote, '.' or '-'.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << QStringLiteral("Stream write error")
                                << QStringLiteral("Stream write error.");
        QTest::newRow("closing parenthesis") << QStringLiteral("List index out of bounds (5)")
                                             << QStringLiteral("List index out of bounds (5)");
        QTest::newRow("quote") << QStringLiteral("Invalid data type for 'Corvane'")
                               << QStringLiteral("Invalid data type for 'Corvane'");
        QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
        QTest::newRow("hyphen") << QStringLiteral("a-") << QStringLiteral("a-");
        // The slash comes just after '.' in character order and, unlike '.' and '-', gets a full
        // stop.
        QTest::newRow("slash, just above") << QStringLiteral("a/") << QStringLiteral("a/.");
        QTest::newRow("digit") << QStringLiteral("error 5") << QStringLiteral("error 5.");
        QTest::newRow("non-ASCII") << QStringLiteral("zażółć") << QStringLiteral("zażółć.");
        // An empty message stays empty, with no lone full stop.
        QTest::newRow("empty") << QString() << QString();
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(ErrorBoxText(message), text);
    }

    // An error leaving a handler ends that handler only: shown once, and later events are
    // handled as usual, whether sent directly or dispatched by the event loop.
    void errorLeavingAHandlerIsShownAndTheProgramCarriesOn() {
        QStringList shown;
        // The first part receives each error text in place of a box on screen, so nothing blocks
        // the test.
        Boxes::SetAnswererForTesting({[&](const QString& text) { shown.append(text); }, {}});
        ThrowingObject object;
        object.thrower = [] {
            // The shown text ends in a full stop that the message itself lacks, as the full-stop
            // rule adds it.
            throw EConvertError::InvalidInteger(QStringLiteral("abc"));
        };

        QEvent sent(ThrowingObject::Throw);
        // sendEvent calls event() at once through the application object; the throw must be caught
        // on that path, or the comparison below would never run.
        QCoreApplication::sendEvent(&object, &sent);
        QCOMPARE(shown, QStringList{QStringLiteral("'abc' is not a valid integer value.")});

        object.thrower = [] {
            throw EWriteError();
        };
        // A posted event is only delivered by the event loop, which the QTRY_VERIFY below spins.
        QCoreApplication::postEvent(&object, new QEvent(ThrowingObject::Throw));
        bool timerRan = false;
        QTimer::singleShot(0, &object, [&] {
            timerRan = true;
            // The expected text ends in ')', so the box shows it with no full stop added.
            throw EListError(3);
        });
        QTRY_VERIFY(timerRan);
        // The posted event's error is expected before the timer's.
        QCOMPARE(shown, (QStringList{QStringLiteral("'abc' is not a valid integer value."),
                                     QStringLiteral("Stream write error."),
                                     QStringLiteral("List index out of bounds (3)")}));

        // With no thrower, a third event checks that the object still handles events after two
        // throws: handled reaches 3 while shown stays at 3.
        object.thrower = {};
        QCoreApplication::sendEvent(&object, &sent);
        QCOMPARE(object.handled, 3);
        QCOMPARE(shown.size(), 3);
    }

    void errorBoxOnScreen() {
        bool checked = false;
        // Armed before ShowError, since ShowError blocks until the box is answered.
        WhenBoxOpens(
            [&](QMessageBox& box) {
                QCOMPARE(box.windowTitle(), QStringLiteral("Corvane"));
                QCOMPARE(box.icon(), QMessageBox::Critical);
                QCOMPARE(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
                QCOMPARE(box.text(), QStringLiteral("Stream write error."));
                checked = true;
            },
            Qt::Key_Return);
        // Passed without a full stop; the box is expected to show one, by the same rule as
        // ErrorBoxText.
        Boxes::ShowError(QStringLiteral("Stream write error"));
        QVERIFY(checked);
    }

    void confirmationOnScreen_data() {
        // The key is kept as an int and cast back to Qt::Key when the test runs.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("yes");
        // Return presses the box's default button, so this row shows that Yes is the default.
        QTest::newRow("Return takes the default, Yes") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape is No") << int(Qt::Key_Escape) << false;
    }
    void confirmationOnScreen() {
        QFETCH(int, key);
        QFETCH(bool, yes);
        bool checked = false;
        WhenBoxOpens(
            [&](QMessageBox& box) {
                QCOMPARE(box.windowTitle(), QStringLiteral("Confirm"));
                QCOMPARE(box.text(), QStringLiteral("Are you sure to quit program?"));
                QCOMPARE(box.standardButtons(),
                         QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
                QCOMPARE(box.defaultButton(), box.button(QMessageBox::Yes));
                checked = true;
            },
            static_cast<Qt::Key>(key));
        // Confirm blocks while the box is open and returns true only for Yes.
        QCOMPARE(Boxes::Confirm(nullptr, QStringLiteral("Confirm"),
                                QStringLiteral("Are you sure to quit program?")),
                 yes);
        QVERIFY(checked);
    }
};

int main(int argc, char** argv) {
    // Built before qExec, so that every handler the tests run goes through the program's own
    // application object and its error handling.
    TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
