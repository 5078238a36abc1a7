// Opening a saved 100,000-line transfer-flow file and totalling it (read, decode, parse into the
// record set, sum), beside awk -F'|' '{s+=$5} END{print s}' on the same file. Goals: within 3x of
// awk and under 1 s.
#include "platform/memorytuning.h"
#include "queries/browsefiles.h"
#include "shell/recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "benchsupport.h"
#include "flowfile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Writes the flow file once into a temporary directory; dir is declared before path so the path's
// initializer can use it.
struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("flow.txt"));

    Fixture() { WriteFlowFile(path); }
};

// Built on first call; main calls it before the run so that writing 100,000 lines falls in no
// benchmark's timing.
Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_AwkSumAmounts(benchmark::State& state)
{
    RunAwkAmountSum(state, fixture().path);
}

void BM_OpenAndTotalFlowFile(benchmark::State& state)
{
    // One record set is reused by every pass; a pass is skipped with an error unless all
    // kFlowLines lines load with valid amounts.
    TRecordSet set;
    for (auto _ : state) {
        const TBrowseLoad load = LoadDealFile(fixture().path, set);
        const TBrowseTotals totals = DealFileTotals(set);
        if (!load.Ok || !totals.AmountsValid || totals.Count != kFlowLines)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(totals.Total);
    }
}

// The steps of opening, to see where the time goes.
void BM_StepReadFile(benchmark::State& state)
{
    for (auto _ : state) {
        // The file is opened anew on each pass; a failed open counts 0 bytes.
        QFile file(fixture().path);
        benchmark::DoNotOptimize(file.open(QIODevice::ReadOnly) ? file.readAll().size() : 0);
    }
}

void BM_StepDecodeLines(benchmark::State& state)
{
    QFile file(fixture().path);
    // Read once outside the loop, so only decoding is timed; the next two steps likewise prepare
    // their input untimed.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeTextLines(bytes).lines.size());
}

void BM_StepParseLines(benchmark::State& state)
{
    QFile file(fixture().path);
    const QStringList lines =
        DecodeTextLines(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()).lines;
    TRecordSet set;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDealFileLines(lines, set).Ok);
}

void BM_StepTotals(benchmark::State& state)
{
    TRecordSet set;
    LoadDealFile(fixture().path, set);
    for (auto _ : state)
        benchmark::DoNotOptimize(DealFileTotals(set).Total);
}

// Real time throughout: awk runs in a child process, whose work the CPU time of this process
// leaves out. MinTime raises the seconds spent on the two compared benchmarks.
BENCHMARK(BM_StepReadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepDecodeLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepParseLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepTotals)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AwkSumAmounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_OpenAndTotalFlowFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    KeepFreedMemoryForReuse(); // as the client does at start
    benchmark::Initialize(&argc, argv);
    fixture();
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a benchmark that did not run, so a filtered run prints 0.0 and Ratio
    // gives 0; with 240 ms against awk's 100 ms the ratio prints 2.40.
    const double awk = reporter.millis["BM_AwkSumAmounts"];
    const double ours = reporter.millis["BM_OpenAndTotalFlowFile"];
    std::printf(
        "100,000-line flow file: open and total %.1f ms, awk %.1f ms, ratio %.2f (goals < 3, < 1000 ms)\n",
        ours, awk, reporter.Ratio("BM_OpenAndTotalFlowFile", "BM_AwkSumAmounts"));
    return 0;
}
