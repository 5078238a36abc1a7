// Loading and saving a 20,000-payee Payee.xml, measured against `xmllint --noout` parsing the same
// file in the same run. The closing lines give each ratio (target: below 2).
#include "records/payinfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The size of the fixture book; the load benchmark also checks its result against this count.
constexpr int kPayees = 20000;

// Only GB2312 characters, so that xmllint (which honours the declared GB2312) reads every record.
PayeeList makePayees()
{
    // Payees cycle through these five by i % 5; for example, payee 7 gets cities[2], 广州.
    const QString cities[] = {QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"),
                              QStringLiteral("深圳"), QStringLiteral("成都")};
    PayeeList payees(kPayees);
    for (int i = 0; i < kPayees; ++i) {
        TPayeeInfo& p = payees[size_t(i)];
        const QString& city = cities[i % 5];
        // Every third payee (0, 3, 6, …) is at this bank and gets branch fields; the rest get the
        // other-bank code and area fields. For i = 6 that gives BranchCode "0106" and CounterNo
        // "01006".
        const bool ourBank = i % 3 == 0;
        // i is zero-padded to 16 digits, so payee 42 becomes 62220000000000000042.
        p.RcvAccNo = QStringLiteral("6222%1").arg(i, 16, 10, QLatin1Char('0'));
        p.RcvAccName = city + QStringLiteral("市第%1号商贸有限责任公司").arg(i);
        p.CounterName = QStringLiteral("中国澄岚银行") + city + QStringLiteral("分行营业部");
        // Since i stays below 20000, the modulo never changes it; payee 42 gives 313100000042.
        p.UbankNo = QStringLiteral("3131%1").arg(i % 100000000, 8, 10, QLatin1Char('0'));
        p.Status = QStringLiteral("0");
        p.IsQRB = ourBank ? QStringLiteral("1") : QStringLiteral("0");
        p.SortID = QStringLiteral("供应商");
        p.RightType = QStringLiteral("0");
        p.AccOrder = QString::number(i);
        p.CurType = QStringLiteral("01");
        p.AccAlias = city + QStringLiteral("往来");
        if (ourBank) {
            p.BranchName = QStringLiteral("澄岚银行") + city + QStringLiteral("分行");
            p.BranchCode = QStringLiteral("0%1").arg(i % 50 + 100);
            p.CounterNo = QStringLiteral("0%1").arg(i % 9000 + 1000);
        } else {
            p.BankCode = QStringLiteral("102");
            p.AreaCode = QStringLiteral("%1").arg(i % 9000 + 1000);
            p.AreaProv = QStringLiteral("广东省");
        }
    }
    return payees;
}

struct Fixture
{
    QTemporaryDir dir;
    PayeeList payees = makePayees();
    // Runs after both members exist, since dir is declared first. It writes the one Payee.xml that
    // the load and xmllint benchmarks read.
    Fixture() { SaveList(payees, PayeeConfig, dir.path()); }
    QString path() const { return PayeeConfig.path(dir.path()); }
};

Fixture& fixture()
{
    // Built on first use. main calls it before any benchmark runs, so writing the file is never
    // timed; the temporary folder goes away at exit.
    static Fixture f;
    return f;
}

void BM_LoadPayeeBook(benchmark::State& state)
{
    // The check after the loop looks only at the last load's list.
    PayeeList list;
    for (auto _ : state) {
        LoadList(list, PayeeConfig, fixture().dir.path());
        benchmark::DoNotOptimize(list.data());
    }
    if (list.size() != size_t(kPayees))
        state.SkipWithError("the book did not load whole");
}

void BM_SavePayeeBook(benchmark::State& state)
{
    // A folder of its own, so saving never overwrites the fixture file that the other two
    // benchmarks read.
    QTemporaryDir out;
    for (auto _ : state) {
        if (!SaveList(fixture().payees, PayeeConfig, out.path()))
            state.SkipWithError("saving failed");
    }
}

void BM_XmllintParse(benchmark::State& state)
{
    const QString path = fixture().path();
    for (auto _ : state) {
        // A fresh process each iteration, so process start-up counts too. UseRealTime is what lets
        // the child's time show at all.
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
        // A run taking over 60 s, or a nonzero exit, marks the benchmark as failed.
        if (!xmllint.waitForFinished(60000) || xmllint.exitCode() != 0)
            state.SkipWithError("xmllint failed on the file");
    }
}

// All three use wall time in milliseconds, so their ratios compare like with like.
BENCHMARK(BM_XmllintParse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_LoadPayeeBook)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SavePayeeBook)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps the real time per iteration of each benchmark for the ratios printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> millis;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With --benchmark_repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // A later run with the same name overwrites the earlier value.
            millis[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Payee.xml: %d payees, %lld bytes\n", kPayees,
                static_cast<long long>(QFileInfo(fixture().path()).size()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a benchmark that did not run (for example, one filtered out), and
    // the > 0 test then skips its ratio. For example, 30 ms against 20 ms prints 1.50.
    const double xmllint = reporter.millis["BM_XmllintParse"];
    for (const char* name : {"BM_LoadPayeeBook", "BM_SavePayeeBook"}) {
        const double ms = reporter.millis[name];
        if (xmllint > 0 && ms > 0)
            std::printf("%s / xmllint --noout = %.2f (target below 2)\n", name, ms / xmllint);
    }
    benchmark::Shutdown();
    return 0;
}
