// The online side of pay-and-deduct files, timed in one run: building the upload body of 10,000
// records (goal under 20 ms), and loading and totalling a 100,000-line result file beside awk
// summing the same amount column (goal within 3x).
#include "paydeduct/payresults.h"
#include "paydeduct/payupload.h"
#include "platform/gbk.h"
#include "platform/memorytuning.h"
#include "platform/savefile.h"
#include "shell/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string_view>

namespace {

// The upload benchmark uses 10,000 records and the result file holds 100,000 lines.
constexpr int kUploadRecords = 10'000;
constexpr int kResultLines = 100'000;

// One pipe-separated record: account, name, amount, then a trailing pipe. For i = 1 it gives
// "6222000000000001|東方誠信1|2.01|".
QString recordLine(int i)
{
    return QStringLiteral("6222%1|東方誠信%2|%3.%4|")
        .arg(i, 12, 10, QLatin1Char('0'))
        .arg(i % 977)
        .arg(i % 5000 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'));
}

// Puts the amount third, which matches the field order recordLine writes.
TPayTemplate threeColumns()
{
    TPayTemplate t;
    t.Money = QStringLiteral("3");
    t.Columns = {{QStringLiteral("账号"), QStringLiteral("1")},
                 {QStringLiteral("户名"), QStringLiteral("2")},
                 {QStringLiteral("金额"), QStringLiteral("3")}};
    return t;
}

struct Fixture
{
    // dir is declared first, so it already exists when results takes its path; members are
    // initialised in declaration order.
    QTemporaryDir dir;
    QString results = dir.filePath(QStringLiteral("result.txt"));
    QStringList records;

    // Builds the 10,000 upload records and the GBK result file with CRLF line ends. Every line
    // whose number is a multiple of 7 ends in a failure with a reason; the other lines end in
    // success.
    Fixture()
    {
        for (int i = 1; i <= kUploadRecords; ++i)
            records.append(recordLine(i));
        QString content;
        for (int i = 1; i <= kResultLines; ++i)
            content +=
                recordLine(i) + (i % 7 ? QStringLiteral("成功|\r\n") : QStringLiteral("失败|账户已冻结\r\n"));
        SaveFileAtomically(results, Gbk::encode(content));
    }
};

Fixture& fixture()
{
    // Built once, on the first call. main calls fixture() before the runs, so building the files
    // is never timed.
    static Fixture instance;
    return instance;
}

void BM_UploadBody10k(benchmark::State& state)
{
    TUSER session;
    session.CUSTOMERID = QStringLiteral("3201000001");
    session.USERID = QStringLiteral("000001");
    session.SKEY = QStringLiteral("A1B2C3D4E5F6");
    // The choice is built once outside the loop, so only preparing the lines and building the body
    // are timed.
    const PayUploadChoice choice{PayMode::Credit,
                                 TPayItem{QStringLiteral("P01"),
                                          QStringLiteral("DF1"),
                                          QStringLiteral("0"),
                                          QStringLiteral("工资代发"),
                                          {}},
                                 TPayUse{QStringLiteral("P01"), QStringLiteral("工资"), QStringLiteral("U1"),
                                         QStringLiteral("T3"), QStringLiteral("0")},
                                 false,
                                 {},
                                 {}};
    for (auto _ : state) {
        // Each round prepares the lines afresh from the records and then builds the body from
        // them.
        const QByteArray body =
            PayUploadBody(PreparedFileLines(fixture().records, false, QStringLiteral("|")), choice, session);
        benchmark::DoNotOptimize(body.size());
    }
}

void BM_AwkSumAmounts(benchmark::State& state)
{
    for (auto _ : state) {
        // A new awk process starts every round, so awk's time includes its own start-up.
        QProcess awk;
        awk.start(QStringLiteral("awk"),
                  {QStringLiteral("-F|"), QStringLiteral("{s+=$3}END{printf \"%.2f %d\\n\", s, NR}"),
                   fixture().results});
        // Waits up to 60 s. A timeout or a non-zero exit marks the benchmark as failed.
        if (!awk.waitForFinished(60000) || awk.exitCode() != 0)
            state.SkipWithError("awk failed");
    }
}

void BM_LoadAndTotalResults(benchmark::State& state)
{
    const TPayTemplate t = threeColumns();
    for (auto _ : state) {
        // The file is opened and read inside the loop, so the read counts in the time, as it does
        // for awk.
        QFile file(fixture().results);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        const QByteArray bytes = file.readAll();
        if (RefusedDownloadText(bytes))
            state.SkipWithError("read as a refusal");
        const TPayResults results = ReadPayResults(bytes, t);
        // The count must cover all 100,000 lines, the failure lines included.
        if (results.totals.count != kResultLines)
            state.SkipWithError("wrong count");
    }
}

// All three use real time, because awk's work happens in a child process and is not in this
// process's CPU time.
BENCHMARK(BM_UploadBody10k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_AwkSumAmounts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LoadAndTotalResults)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char* argv[])
{
    KeepFreedMemoryUnlessFreshPages(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the fixture before any timing starts.
    fixture();
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("upload body, 10,000 records: %.2f ms (goal < 20)\n", reporter.millis["BM_UploadBody10k"]);
    std::printf("results: load and total / awk = %.2f (goal < 3)\n",
                reporter.Ratio("BM_LoadAndTotalResults", "BM_AwkSumAmounts"));
    return 0;
}
