// A full batch of 800 payments: building the upload body, writing the export (alone and with its
// batch log), and reading the work file PayInfo.tmp. Each should stay under 20 ms.
#include "batch/batchtext.h"
#include "batch/batchupload.h"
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
        p.Money = Currency::fromUnits(12345678 + i);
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

} // namespace

BENCHMARK(UploadBody800)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportFile800)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportWithBatchLog800)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadWorkFile800)->Unit(benchmark::kMillisecond);

// The client keeps freed memory for reuse; so does the benchmark, to measure what the clerk sees
// from the second export on. (--fresh-pages measures every run on fresh pages, as the first.)
int main(int argc, char** argv)
{
    bool freshPages = false;
    for (int i = 1; i < argc; ++i)
        freshPages = freshPages || std::string_view(argv[i]) == "--fresh-pages";
    if (!freshPages)
        KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
