// The automatic save of 10,000 and 100,000 alerts beside the plain save, measured in one run:
// - BM_PlainSave: SaveToFile, the whole save on the calling thread (the baseline: before the
//   automatic save, every save held the user interface this long).
// - BM_AutoSaveUIThread: what the automatic save does on the user interface's thread: make the
//   bytes (PrepareSave) and hand them to the writer; the writing is not timed.
// - BM_AutoSaveWhole: the same, and the wait until the writer's thread has written them.
// - BM_UIStall: an event loop with a timer every millisecond, as the user interface's thread is;
//   one save happens meanwhile, plain or automatic (or none, the noise). The counter
//   longest_gap_ms is the longest the loop waited between two ticks: how long the save held the
//   user interface.
// Run under the locale to measure, e.g. LC_ALL=de_DE.UTF-8 build/bench/bench_autosave.

#include "DataFileAlerts.h"
#include "core/SaveWriter.h"
#include "core/uDAT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace {
QTemporaryDir* gDir = nullptr; // made by main

// A list of n alerts, times a few minutes apart, some at midnight, subjects of varied length;
// made once for each size.
TAlertList& List(int n) {
    static std::map<int, std::unique_ptr<TAlertList>> lists;
    auto& list = lists[n];
    if (!list) {
        list = std::make_unique<TAlertList>();
        bench::AddDataFileAlerts(*list, n);
    }
    return *list;
}

QString Scratch() {
    return gDir->filePath(QStringLiteral("alert.data"));
}

void BM_PlainSave(benchmark::State& state) {
    TAlertList& list = List(static_cast<int>(state.range(0)));
    for (auto _ : state)
        list.SaveToFile(Scratch());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AutoSaveUIThread(benchmark::State& state) {
    TAlertList& list = List(static_cast<int>(state.range(0)));
    TSaveWriter writer;
    for (auto _ : state) {
        writer.Submit(list.PrepareSave(Scratch()));
        state.PauseTiming();
        writer.Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AutoSaveWhole(benchmark::State& state) {
    TAlertList& list = List(static_cast<int>(state.range(0)));
    TSaveWriter writer;
    for (auto _ : state) {
        writer.Submit(list.PrepareSave(Scratch()));
        writer.Flush();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

enum class SaveKind { None, Plain, Automatic };

// The longest wait between two ticks of a 1 ms timer, in milliseconds, while one save of the
// kind runs 20 ms into a 200 ms stretch of the event loop.
double LongestGap(TAlertList& list, TSaveWriter& writer, SaveKind kind) {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (now > 200'000'000)
            loop.quit();
    });
    QTimer::singleShot(20, [&] {
        if (kind == SaveKind::Plain)
            list.SaveToFile(Scratch());
        else if (kind == SaveKind::Automatic)
            writer.Submit(list.PrepareSave(Scratch()));
    });
    clock.start();
    tick.start();
    loop.exec();
    writer.Flush();
    return static_cast<double>(longest) / 1e6;
}

void BM_UIStall(benchmark::State& state) {
    TAlertList& list = List(static_cast<int>(state.range(0)));
    const auto kind = static_cast<SaveKind>(state.range(1));
    TSaveWriter writer;
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, LongestGap(list, writer, kind));
    state.counters["longest_gap_ms"] = longest;
    state.SetLabel(kind == SaveKind::None    ? "no save (noise)"
                   : kind == SaveKind::Plain ? "plain save"
                                             : "automatic save");
}

BENCHMARK(BM_PlainSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveUIThread)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSaveWhole)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UIStall)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    std::printf("saved size: 10,000 alerts %lld bytes, 100,000 alerts %lld bytes\n",
                static_cast<long long>(List(10000).PrepareSave(Scratch()).bytes.size()),
                static_cast<long long>(List(100000).PrepareSave(Scratch()).bytes.size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
