// Loading and saving 100,000 alerts, each beside a baseline measured in the same run:
// - Load: LoadFromFile against reading the same file, decoding it and splitting it into lines
//   and fields, with no date parsing and no alerts made.
// - Save: SaveToFile against writing the same bytes, built beforehand, the same way (a
//   temporary file put in place of the old one), and against a plain overwrite.
// Run under the locale to measure, e.g. LC_ALL=de_DE.UTF-8 build/bench/bench_alertfile.

#include "DataFileAlerts.h"
#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
constexpr int kAlerts = 100000;

struct Data {
    QTemporaryDir dir;
    QString file;    // the saved list, read by the load benchmarks
    QString scratch; // written by the save benchmarks
    TAlertList list;
    QByteArray bytes; // the file's bytes
};

Data* gData = nullptr; // made by main, which removes its folder at the end

Data& Shared() {
    return *gData;
}

void Prepare(Data* d) {
    d->file = d->dir.filePath(QStringLiteral("alert.data"));
    d->scratch = d->dir.filePath(QStringLiteral("scratch.data"));
    bench::AddDataFileAlerts(d->list, kAlerts);
    d->list.SaveToFile(d->file);
    QFile in(d->file);
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    d->bytes = in.readAll();
}

void BM_LoadFromFile(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        auto list = std::make_unique<TAlertList>();
        list->LoadFromFile(d.file);
        if (list->Count() != kAlerts)
            state.SkipWithError("load lost alerts");
        // Freeing the list is not part of the load.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAlerts);
}

void BM_LoadBaseline_SplitOnly(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        QFile in(d.file);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        const QString text = TextCodec::System().Decode(in.readAll());
        std::vector<std::array<QStringView, 3>> fields;
        for (const QStringView line : SplitLines(text)) {
            const qsizetype a = line.indexOf(u';');
            const qsizetype b = line.indexOf(u';', a + 1);
            fields.push_back({line.first(a), line.sliced(a + 1, b - a - 1), line.sliced(b + 1)});
        }
        if (fields.size() != kAlerts)
            state.SkipWithError("split lost lines");
        benchmark::DoNotOptimize(fields.data());
    }
    state.SetItemsProcessed(state.iterations() * kAlerts);
}

void BM_SaveToFile(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state)
        d.list.SaveToFile(d.scratch);
    state.SetItemsProcessed(state.iterations() * kAlerts);
}

void BM_SaveBaseline_PrebuiltBytes(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        QSaveFile out(d.scratch);
        if (!out.open(QIODevice::WriteOnly) || out.write(d.bytes) != d.bytes.size() ||
            !out.commit())
            state.SkipWithError("cannot write");
    }
    state.SetItemsProcessed(state.iterations() * kAlerts);
}

void BM_SaveBaseline_PlainOverwrite(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        QFile out(d.scratch);
        if (!out.open(QIODevice::WriteOnly) || out.write(d.bytes) != d.bytes.size())
            state.SkipWithError("cannot write");
    }
    state.SetItemsProcessed(state.iterations() * kAlerts);
}

BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline_SplitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBaseline_PrebuiltBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBaseline_PlainOverwrite)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A fixed heap policy: blocks up to 32 MiB from the heap, which keeps its free memory. By
    // default glibc raises the size from which it maps blocks of their own to the largest block
    // freed so far, so every figure would depend on what ran before it (a save that once freed a
    // 22 MB buffer made each later load some 20 ms faster, by sparing it fresh pages).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    const QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Data d;
    Prepare(&d);
    gData = &d;
    std::printf("%d alerts, %lld bytes, date format \"%s\", time format \"%s\", charset %s\n",
                kAlerts, static_cast<long long>(d.bytes.size()),
                qPrintable(RegionalFormat::System().DateFormat()),
                qPrintable(RegionalFormat::System().TimeFormat()),
                TextCodec::System().Charset().constData());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
