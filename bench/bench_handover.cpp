// A later start of the program while a copy runs, timed as a person or a script sees it: from
// starting the process to its end, beside a baseline measured in the same run, `corvane
// --version` (a process that starts, prints and ends, with no display and no copy to reach).
// - BM_SecondStart: a plain start that hands over to the running copy, which shows its window.
// - BM_AddToRunningCopy: `--add` to the running copy, until the alert is in the data file.
// - BM_AddWithoutCopy: `--add` straight into a data file of 10,000 alerts, no copy running.
// The running copy and the starts use the offscreen platform; the program is a copy of the build's
// corvane in a temporary folder, with its own data file.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
struct Setup {
    QTemporaryDir dir;
    QString program; // the copy of corvane
    QString dataFile;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};
Setup* gSetup = nullptr;

int Run(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(gSetup->environment);
    process.start(gSetup->program, arguments);
    process.waitForFinished(60000);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

qint64 Lines(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

// Alerts at 10:00 on 1 January 2030, in the file format of the benchmark's locale (en_GB).
void WriteAlerts(const QString& path, int count) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write("\xEF\xBB\xBF");
    for (int i = 0; i < count; ++i)
        file.write(QByteArray::number(i) + ";01/01/2030 10:00:00;Alert " + QByteArray::number(i) +
                   "\r\n");
}

// The running copy, for as long as a benchmark needs it.
class RunningCopy {
public:
    RunningCopy() {
        FProcess.setProcessEnvironment(gSetup->environment);
        FProcess.start(gSetup->program, {});
        // Once it holds the lock, later starts wait for it to answer.
        for (int i = 0; i < 600 && !QFile::exists(gSetup->dataFile + QStringLiteral(".lock")); ++i)
            QThread::msleep(50);
    }
    ~RunningCopy() {
        FProcess.terminate();
        FProcess.waitForFinished(30000);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

private:
    QProcess FProcess;
};

void BM_VersionProcess_Baseline(benchmark::State& state) {
    for (auto _ : state)
        if (Run({QStringLiteral("--version")}) != 0)
            state.SkipWithError("--version failed");
}

void BM_SecondStart(benchmark::State& state) {
    const RunningCopy copy;
    for (auto _ : state)
        if (Run({}) != 0)
            state.SkipWithError("the second start failed");
}

void BM_AddToRunningCopy(benchmark::State& state) {
    WriteAlerts(gSetup->dataFile, 0);
    const RunningCopy copy;
    for (auto _ : state) {
        const qint64 before = Lines(gSetup->dataFile);
        if (Run({QStringLiteral("--add"), QStringLiteral("5"), QStringLiteral("Tea")}) != 0)
            state.SkipWithError("--add failed");
        while (Lines(gSetup->dataFile) <= before)
            QThread::msleep(1);
    }
}

void BM_AddWithoutCopy(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        WriteAlerts(gSetup->dataFile, 10000);
        state.ResumeTiming();
        if (Run({QStringLiteral("--add"), QStringLiteral("5"), QStringLiteral("Tea")}) != 0)
            state.SkipWithError("--add failed");
    }
}

BENCHMARK(BM_VersionProcess_Baseline)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SecondStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AddToRunningCopy)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AddWithoutCopy)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    Setup setup;
    gSetup = &setup;
    setup.program = setup.dir.filePath(QStringLiteral("corvane"));
    setup.dataFile = setup.dir.filePath(QStringLiteral("alert.data"));
    if (!QFile::copy(QStringLiteral(CORVANE_BIN), setup.program))
        return std::fprintf(stderr, "cannot copy %s\n", CORVANE_BIN), 1;
    const QString runtime = setup.dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setup.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    setup.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    setup.environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    setup.environment.insert(QStringLiteral("HOME"), setup.dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
