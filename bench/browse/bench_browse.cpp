// Opening a saved 100,000-line transfer-flow file and totalling it (read, decode, parse into the
// record set, sum), beside awk -F'|' '{s+=$5} END{print s}' on the same file. Goals: within 3x of
// awk and under 1 s. (awk splits GBK bytes: the trail byte of 東 is "|", so on these names it sums
// another column; it is the peer for the work done, not for the answer.)
#include "platform/gbk.h"
#include "platform/memorytuning.h"
#include "platform/savefile.h"
#include "queries/browsefiles.h"
#include "shell/recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kLines = 100'000;

QString flowLine(int i)
{
    return QStringLiteral("LS%1|東方誠信貿易有限公司%2|6222%3|中国澄岚银行北京分行|%4.%5|PZ%1|张三|李四|王五|"
                          "备注一||转账|上海澄岚物资有限公司|6222999988887777|中国澄岚银行上海分行|货款|成功|"
                          "2007-04-05 10:20:30|2007-04-05 11:00:00|2007-04-05 12:00:00|人民币|PC%6")
        .arg(i, 8, 10, QLatin1Char('0'))
        .arg(i % 977)
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(i % 5000 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 300);
}

struct Fixture
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("flow.txt"));

    Fixture()
    {
        QString content;
        for (int i = 1; i <= kLines; ++i)
            content += flowLine(i) + QStringLiteral("\r\n");
        SaveFileAtomically(path, Gbk::encode(content));
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_AwkSumAmounts(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess awk;
        awk.start(QStringLiteral("awk"),
                  {QStringLiteral("-F|"), QStringLiteral("{s+=$5} END{print s}"), fixture().path});
        if (!awk.waitForFinished(60000) || awk.exitCode() != 0)
            state.SkipWithError("awk failed");
    }
}

void BM_OpenAndTotalFlowFile(benchmark::State& state)
{
    TRecordSet set;
    for (auto _ : state) {
        const TBrowseLoad load = LoadDealFile(fixture().path, set);
        const TBrowseTotals totals = DealFileTotals(set);
        if (!load.Ok || !totals.AmountsValid || totals.Count != kLines)
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(totals.Total);
    }
}

// The steps of opening, to see where the time goes.
void BM_StepReadFile(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(fixture().path);
        benchmark::DoNotOptimize(file.open(QIODevice::ReadOnly) ? file.readAll().size() : 0);
    }
}

void BM_StepDecodeLines(benchmark::State& state)
{
    QFile file(fixture().path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitBrowseLines(DecodeBrowseFile(bytes)).size());
}

void BM_StepParseLines(benchmark::State& state)
{
    QFile file(fixture().path);
    const QStringList lines =
        SplitBrowseLines(DecodeBrowseFile(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()));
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
    const double awk = reporter.millis["BM_AwkSumAmounts"];
    const double ours = reporter.millis["BM_OpenAndTotalFlowFile"];
    std::printf(
        "100,000-line flow file: open and total %.1f ms, awk %.1f ms, ratio %.2f (goals < 3, < 1000 ms)\n",
        ours, awk, awk > 0 ? ours / awk : 0.0);
    return 0;
}
