#pragma once
// Fakes of the operating-system services for tests that build a main window, and a fixture that
// builds one over a temporary folder.

#include "MainFormAccess.h"
#include "TestConstants.h"
#include "core/Clock.h"
#include "core/platform/AutostartStore.h"
#include "core/platform/KeyboardHook.h"
#include "core/platform/Sound.h"
#include "gui/MainFrm.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

// Counts the sounds played.
class FakeSound final : public platform::Sound {
public:
    explicit FakeSound(int& plays) : FPlays(plays) {}
    void PlayExclamation() override { ++FPlays; }

private:
    int& FPlays;
};

// Remembers the handler, so that a test can send hotkey messages as the hook would.
class FakeKeyboardHook final : public platform::KeyboardHook {
public:
    struct State {
        Handler handler;
        bool installed = false;
        int removals = 0;
    };
    explicit FakeKeyboardHook(State& state) : FState(state) {}
    bool Install(Handler handler) override {
        FState.handler = std::move(handler);
        FState.installed = true;
        return true;
    }
    void Remove() override {
        FState.installed = false;
        ++FState.removals;
    }

private:
    State& FState;
};

// An autostart entry held in memory; a test may make it fail.
class FakeAutostartStore final : public platform::AutostartStore {
public:
    struct State {
        QString command;
        bool readFails = false;
        bool writeFails = false;
    };
    explicit FakeAutostartStore(State& state) : FState(state) {}
    QString Read() override;
    void Write(const QString& executablePath) override;
    void Remove() override { FState.command.clear(); }

private:
    State& FState;
};

// Adds an alert to the window's list, as the commands do, and refreshes the grid.
TAlert& AddAlertTo(TMainForm& form, int id, const QString& subject, TDateTime when);

// A main window over a temporary folder (which holds alert.data), with fake services whose
// state the test can read and change, and a clock the test sets.
class MainFormFixture {
public:
    explicit MainFormFixture(QStringList arguments = {}, const QByteArray& dataFile = {},
                             bool writeDataFile = false);
    ~MainFormFixture();

    QString DataFilePath() const { return FDir.filePath(QStringLiteral("alert.data")); }
    TMainForm& Form() { return *FForm; }
    // Builds the window (again); call after changing the fakes' state or the data file.
    TMainForm& Create();
    void SetNow(TDateTime now) { FNow = now; }

    QStringList arguments;
    bool trayAvailable = true;     // whether the desktop is taken to have a system tray
    bool signalSessionEnd = false; // the real SIGTERM/SIGHUP backend instead of none
    int soundPlays = 0;
    FakeKeyboardHook::State hook;
    FakeAutostartStore::State autostart;
    QStringList errors; // texts of the error boxes shown
    // Runs while an error box is open, as events would in the box's own loop.
    std::function<void()> whileErrorBoxOpen;
    // What the autostart entry starts, and the store it lives in (the fake when empty).
    QString executablePath = fixture::ExecutablePath();
    std::function<std::unique_ptr<platform::AutostartStore>()> makeAutostartStore;
    QList<bool> confirmAnswers; // answers to the next confirmations, Yes when empty
    QStringList confirmations;  // "title|text" of each confirmation asked

private:
    QTemporaryDir FDir;
    TDateTime FNow = fixture::Now;
    std::unique_ptr<TMainForm> FForm;
};
