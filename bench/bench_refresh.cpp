// What the user waits for when the grid is shown and refreshes: the main window shown (offscreen)
// over 1,000, 10,000 and 100,000 alerts, one tick with nothing changed, one with one alert
// changed, and one sort by the time column, each with the repaint that follows. The baseline is
// the minimal Qt program's view in a shown window over the same alerts, told that every row
// changed, with its repaint.

#include "MinimalModel.h"
#include "ShownMainWindow.h"
#include "core/Clock.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {
using bench::Now;
using bench::Settle;

// Subjects of 24 to 70 characters, one in seven long enough to wrap.
QString Subject(int i) {
    static const QStringList words{u"call"_s,     u"the"_s,     u"dentist"_s,  u"about"_s,
                                   u"parcel"_s,   u"meeting"_s, u"room"_s,     u"bank"_s,
                                   u"transfer"_s, u"renew"_s,   u"passport"_s, u"town"_s};
    const int length = i % 7 == 0 ? 160 : 24 + (i * 37) % 47;
    QString text;
    for (quint32 n = static_cast<quint32>(i); text.size() < length; n = n * 31 + 7)
        text += words[static_cast<qsizetype>(n % static_cast<quint32>(words.size()))] + u' ';
    return text.left(length).trimmed();
}

// The main window shown over count alerts, none due.
struct Form : bench::ShownMainWindow {
    explicit Form(int count)
        : ShownMainWindow([count](TAlertList& list) {
              for (int i = 0; i < count; ++i) {
                  auto alert = std::make_unique<TAlert>(i + 1);
                  alert->SetTemat(Subject(i));
                  alert->SetAlarmDateTimie(Now + 1.0 + i / 1440.0);
                  list.Add(std::move(alert));
              }
          }) {}
};

// The minimal program's window over the same alerts.
struct Minimal {
    explicit Minimal(int count) {
        QList<QStringList> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i)
            rows.append({QString::number(i + 1), u"05/03/2099 14:30:00"_s, Subject(i)});
        model.SetRows(std::move(rows));
        auto* tabs = new QTabWidget(&window);
        auto* view = new QTableView;
        view->setModel(&model);
        tabs->addTab(view, u"Alerts"_s);
        window.setCentralWidget(tabs);
        window.resize(800, 600);
        window.show();
        Settle();
    }
    TMinimalModel model;
    QMainWindow window;
};

void BM_Minimal_EveryRowChanged(benchmark::State& state) {
    Minimal m(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        m.model.EveryRowChanged();
        Settle();
    }
}

void BM_TickNothingChanged(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.form->Timer1Timer();
        Settle();
    }
}

// One alert on screen moves by five minutes, as a time-shift button does, then the tick.
void BM_TickOneChanged(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)));
    TAlertBook& book = *UI(*f.form).Book();
    const int ID = book.Alert(0).ID();
    bool later = true;
    for (auto _ : state) {
        book.TimeShift(ID, later ? 5 : -5);
        later = !later;
        f.form->Timer1Timer();
        Settle();
    }
}

// A click on the time column's header, each time reversing the order.
void BM_SortByTime(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)));
    bool ascending = true;
    for (auto _ : state) {
        UI(*f.form).cxAlarmView()->sortByColumn(1, ascending ? Qt::AscendingOrder
                                                             : Qt::DescendingOrder);
        ascending = !ascending;
        Settle();
    }
}
// A click on another column's header each time (the hidden ID column downwards, then the time
// column upwards), so that every step is a whole sort: the new column's keys read and sorted.
void BM_SortAnotherColumn(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)));
    bool byID = true;
    for (auto _ : state) {
        if (byID)
            UI(*f.form).cxAlarmView()->sortByColumn(0, Qt::DescendingOrder);
        else
            UI(*f.form).cxAlarmView()->sortByColumn(1, Qt::AscendingOrder);
        byID = !byID;
        Settle();
    }
}

// A click on the subject's header: texts in the order of the user's language.
void BM_SortBySubject(benchmark::State& state) {
    Form f(static_cast<int>(state.range(0)));
    bool byTime = true;
    for (auto _ : state) {
        if (byTime)
            UI(*f.form).cxAlarmView()->sortByColumn(1, Qt::AscendingOrder);
        else
            UI(*f.form).cxAlarmView()->sortByColumn(2, Qt::AscendingOrder);
        byTime = !byTime;
        Settle();
    }
}
} // namespace

BENCHMARK(BM_Minimal_EveryRowChanged)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickNothingChanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickOneChanged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTime)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAnotherColumn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBySubject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::SetSourceForTesting([] { return Now; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
