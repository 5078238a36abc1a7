// A full batch of 800 payments: building the upload body, writing the export (alone and with its
// batch log), and reading the work file PayInfo.tmp. Each should stay under 20 ms.
#include "batch/batchtext.h"
#include "batch/batchupload.h"
#include "batch/preflight.h"
#include "benchsupport.h"
#include "platform/memorytuning.h"
#include "platform/savefile.h"
#include "shell/datamain.h"
#include "shell/session.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

BatchModel fullBatch()
{
    BatchModel model;
    for (int i = 0; i < BatchModel::Limit; ++i) {
        TPayMoneyInfo& p = model.Batch.emplace_back();
        p.Payer.PayAccNo = QStringLiteral("62220000%1").arg(i % 7, 8, 10, QLatin1Char('0'));
        p.Payer.PayAccName = QStringLiteral("東方誠信贸易有限公司");
        p.Payer.BranchCode = QStringLiteral("0110");
        p.Payee.RcvAccNo = QStringLiteral("62221111%1").arg(i, 8, 10, QLatin1Char('0'));
        p.Payee.RcvAccName = QStringLiteral("上海物流有限公司第%1分公司").arg(i);
        p.Payee.CounterName = QStringLiteral("澄岚银行上海浦东支行");
        p.Payee.IsQRB = i % 3 ? QStringLiteral("1") : QStringLiteral("0");
        p.Payee.BranchCode = QStringLiteral("0310");
        p.Payee.CounterNo = QStringLiteral("03102");
        p.Payee.UbankNo = QStringLiteral("313290000017");
        p.Payee.BankCode = QStringLiteral("308");
        p.Payee.AreaCode = QStringLiteral("5810");
        p.Money = Currency::fromUnits((123456 + i) * 100); // whole cents, as every payment has
        p.Usage = QStringLiteral("货款");
    }
    return model;
}

void UploadBody800(benchmark::State& state)
{
    const BatchModel model = fullBatch();
    TUSER session;
    session.CUSTOMERID = QStringLiteral("1100000001");
    session.USERID = QStringLiteral("000001");
    session.SKEY = QStringLiteral("0123456789abcdef");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            UploadBody(model.Batch, QStringLiteral("12345678"), QStringLiteral("NN1310"), session));
}

// The record lines written to the chosen file.
void ExportFile800(benchmark::State& state)
{
    QTemporaryDir dir;
    const BatchModel model = fullBatch();
    const QString path = dir.filePath(QStringLiteral("batch.txt"));
    for (auto _ : state) {
        if (!SaveFileAtomically(path, BatchTextBytes(model.Batch)))
            state.SkipWithError("export failed");
    }
}

// The whole export action: the file and its batch log copy.
void ExportWithBatchLog800(benchmark::State& state)
{
    QTemporaryDir dir;
    TDataMain data(dir.path());
    const BatchModel model = fullBatch();
    const QString path = dir.filePath(QStringLiteral("batch.txt"));
    for (auto _ : state) {
        if (!ExportBatchText(model, path, data))
            state.SkipWithError("export failed");
    }
}

void ReadWorkFile800(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PayInfo.tmp"));
    if (!fullBatch().save(path))
        state.SkipWithError("save failed");
    BatchModel model;
    for (auto _ : state) {
        model.load(path);
        benchmark::DoNotOptimize(model.Batch.data());
    }
}

// The check before submission: every rule of 800 payments, the payer book, and the batch logs of
// the last 7 days, 20 batches of 800 payments, read from disk each time as the screen does.
void Preflight800Against20Logs(benchmark::State& state)
{
    QTemporaryDir dir;
    TDataMain data(dir.path());
    const BatchModel model = fullBatch();
    for (int log = 0; log < 20; ++log) {
        BatchModel earlier = fullBatch();
        for (TPayMoneyInfo& payment : earlier.Batch)
            payment.Money += Currency::fromYuan(log + 1);
        if (!earlier.save(data.BatchLogFile(QStringLiteral("批次%1.xml").arg(log))))
            state.SkipWithError("log failed");
    }
    for (const TPayMoneyInfo& payment : model.Batch) {
        if (!data.FindPayer(payment.Payer.PayAccNo))
            data.PayerBook.push_back(payment.Payer);
    }
    for (auto _ : state) {
        const std::vector<PreflightIssue> issues =
            PreflightCheck(model.Batch, data.PayerBook, RecentHistory(data, QString()));
        if (!issues.empty())
            state.SkipWithError("unexpected issues");
        benchmark::DoNotOptimize(issues.data());
    }
}

} // namespace

BENCHMARK(Preflight800Against20Logs)->Unit(benchmark::kMillisecond);
BENCHMARK(UploadBody800)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportFile800)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportWithBatchLog800)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWorkFile800)->Unit(benchmark::kMillisecond);

// The client keeps freed memory for reuse; so does the benchmark, to measure what the clerk sees
// from the second export on. (--fresh-pages measures every run on fresh pages, as the first.)
int main(int argc, char** argv)
{
    KeepFreedMemoryUnlessFreshPages(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
