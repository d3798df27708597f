/*
 * Holds the out-of-line parts of the fakes and the main-window fixture. The autostart fake keeps
 * its command in a State the test owns and throws instead of reading or writing when a flag asks
 * it to. The fixture writes the data file if asked and routes the clock and the message boxes to
 * its own fields. Create then builds a window over those fakes, and the destructor drops the
 * window before undoing the routing.
 */
#include "Fakes.h"

#include "core/Errors.h"
#include "gui/Boxes.h"
#include "platform/Backends.h"

#include <QFile>

QString FakeAutostartStore::Read() {
    // Throws before the command is read, so a test sees the failure and not the stored value.
    if (FState.readFails)
        throw ERegistryException::InvalidDataType(QStringLiteral("Corvane"));
    return FState.command;
}

void FakeAutostartStore::Write(const QString& executablePath) {
    // Throws before storing, so the earlier command stays.
    if (FState.writeFails)
        throw ERegistryException::FailedToSetData(QStringLiteral("Corvane"));
    FState.command = executablePath;
}

TAlert& AddAlertTo(TMainForm& form, int id, const QString& subject, TDateTime when) {
    auto alert = std::make_unique<TAlert>(id);
    alert->SetTemat(subject);
    alert->SetAlarmDateTimie(when);
    TAlertBook& book = *UI(form).Book();
    // Book's Add returns the position, which is used to find the alert again. The reference stays
    // good only while the list holds that alert.
    return *book.List().Alerts(book.Add(std::move(alert)));
}

MainFormFixture::MainFormFixture(QStringList args, const QByteArray& dataFile, bool writeDataFile)
    : arguments(std::move(args)) {
    if (writeDataFile) {
        QFile file(DataFilePath());
        // If the file cannot be opened, nothing is written and no error is raised.
        if (file.open(QIODevice::WriteOnly))
            file.write(dataFile);
    }
    // Reads FNow at each call, so SetNow takes effect even after the window exists.
    Clock::SetSourceForTesting([this] { return FNow; });
    Boxes::SetAnswererForTesting({
        [this](const QString& text) {
            errors.append(text);
            if (whileErrorBoxOpen)
                whileErrorBoxOpen();
        },
        [this](const QString& title, const QString& text) {
            confirmations.append(title + u'|' + text);
            // Takes answers in the order queued and answers Yes once they run out.
            return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
        },
    });
}

MainFormFixture::~MainFormFixture() {
    // The window goes first, while the clock and boxes still lead to this fixture.
    FForm.reset();
    Boxes::SetAnswererForTesting({});
    Clock::SetSourceForTesting({});
}

TMainForm& MainFormFixture::Create() {
    // Drops any earlier window, so two never exist at once.
    FForm.reset();
    TMainForm::Services services;
    services.sound = std::make_unique<FakeSound>(soundPlays);
    services.keyboardHook = std::make_unique<FakeKeyboardHook>(hook);
    services.autostart =
        makeAutostartStore ? makeAutostartStore() : std::make_unique<FakeAutostartStore>(autostart);
    services.appDir = FDir.path() + u'/';
    services.executablePath = executablePath;
    services.arguments = arguments;
    services.trayAvailable = trayAvailable;
    if (signalSessionEnd)
        services.sessionEnd = platform::CreateSessionEnd();
    FForm = std::make_unique<TMainForm>(std::move(services));
    return *FForm;
}
