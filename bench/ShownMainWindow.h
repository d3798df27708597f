#pragma once
// The main window as the grid's benchmarks measure it: over a temporary folder, with a silent
// sound and no autostart entry, its own timer stopped, filled with alerts as a load fills them
// (all alerts first, then one refresh), and shown (offscreen) at 800 x 600.

#include "MainFormAccess.h"
#include "core/platform/AutostartStore.h"
#include "core/platform/Sound.h"
#include "gui/MainFrm.h"
#include "gui/widgets/AlertWindowManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace bench {

// The benchmarks' clock: 5 March 2024, 12:00.
inline constexpr TDateTime Now = 45356.5;

// Lets the window take in what was posted to it and paint.
inline void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class ShownMainWindow {
public:
    // fill adds the alerts to the list behind the grid.
    explicit ShownMainWindow(const std::function<void(TAlertList&)>& fill) {
        TMainForm::Services services;
        services.sound = std::make_unique<SilentSound>();
        services.autostart = std::make_unique<NoAutostart>();
        services.appDir = dir.path() + u'/';
        form = std::make_unique<TMainForm>(std::move(services));
        UI(*form).Timer1()->stop();
        fill(UI(*form).ListBehindTheGrid());
        UI(*form).AlertDataSource()->DataChanged();
        form->resize(800, 600);
        form->show();
        Settle();
    }
    ~ShownMainWindow() {
        UI(*form).AlertWndManager()->CloseAll();
        QCoreApplication::processEvents();
    }
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;

private:
    class SilentSound final : public platform::Sound {
    public:
        void PlayExclamation() override {}
    };
    class NoAutostart final : public platform::AutostartStore {
    public:
        QString Read() override { return {}; }
        void Write(const QString&) override {}
        void Remove() override {}
    };
};

} // namespace bench
