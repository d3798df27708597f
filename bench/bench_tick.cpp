// One tick of the due-alert check (grid refresh, then the check) over large lists, beside one
// plain pass over the same list; and the tick that opens a thousand alert windows at once. The
// ticks run with the main window shown over subjects of every length and include the repaint
// that follows them: that is what the user waits for.

#include "ShownMainWindow.h"
#include "core/Clock.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
using bench::Now;
using bench::Settle;

// A main window over an empty folder holding count alerts, all due or none.
struct Form : bench::ShownMainWindow {
    Form(int count, bool due)
        : ShownMainWindow([count, due](TAlertList& list) {
              for (int i = 0; i < count; ++i) {
                  auto alert = std::make_unique<TAlert>(i + 1);
                  // one subject in seven long enough to wrap
                  alert->SetTemat(i % 7 == 0
                                      ? QStringLiteral("alert %1: renew the passport at the town "
                                                       "hall, take two photos, the old passport "
                                                       "and the form filled in at home")
                                            .arg(i)
                                      : QStringLiteral("alert %1").arg(i));
                  alert->SetAlarmDateTimie(due ? Now - 1.0 + i / 1e7 : Now + 1.0 + i / 1e7);
                  list.Add(std::move(alert));
              }
          }) {}
};

// The baseline: one pass that reads every alert's ID and time.
void BM_PlainPass(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)), false);
    const TAlertList& list = *UI(*f.form).AlertList();
    for (auto _ : state) {
        int due = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const TAlert& alert = *list.GetAlert(i);
            due += (Now > alert.AlarmDateTimie()) + (alert.ID() == -1);
        }
        benchmark::DoNotOptimize(due);
    }
}

void BM_CheckNoneDue(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        f.form->CheckAlerts();
}

void BM_CheckAllDueWindowsOpen(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)), true);
    f.form->CheckAlerts(); // every alert gets its window; most of them wait for room
    for (auto _ : state)
        f.form->CheckAlerts();
    state.counters["windows"] = UI(*f.form).AlertWndManager()->Count();
}

void BM_TickNoneDue(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        f.form->Timer1Timer();
        Settle();
    }
}

void BM_TickAllDueWindowsOpen(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)), true);
    f.form->Timer1Timer();
    Settle();
    for (auto _ : state) {
        f.form->Timer1Timer();
        Settle();
    }
    state.counters["windows"] = UI(*f.form).AlertWndManager()->Count();
}

// The tick that finds 1,000 alerts due and none shown: it opens all their windows.
void BM_TickOpening1000(benchmark::State& state) {
    Form f(1000, true);
    for (auto _ : state) {
        f.form->Timer1Timer();
        state.PauseTiming();
        UI(*f.form).AlertWndManager()->CloseAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_PlainPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckNoneDue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAllDueWindowsOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickNoneDue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAllDueWindowsOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickOpening1000)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::SetSourceForTesting([] { return Now; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
