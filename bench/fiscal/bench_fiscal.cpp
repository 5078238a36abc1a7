// A full fiscal list of 200 payments written and read back as the text file and as a
// spreadsheet (.xls and .xlsx): each direction should stay under 20 ms.
#include "fiscal/certpayfiles.h"
#include "platform/savefile.h"
#include "platform/spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// CertPayList::Limit payments, the full list: five payer accounts in turn (i % 5), two in three
// payees flagged 1-澄行, account kinds alternating, and amounts with two decimals, so i = 123 gives
// 12468.23.
CertPayments fullList()
{
    CertPayments payments;
    for (int i = 0; i < CertPayList::Limit; ++i) {
        TUserInput& p = payments.emplace_back();
        p.PayAccNo = QStringLiteral("110001%1").arg(i % 5, 10, 10, QLatin1Char('0'));
        p.PayAccName = QStringLiteral("東方誠信预算单位");
        p.RcvBankFlag = i % 3 ? QStringLiteral("1-澄行") : QStringLiteral("0-他行");
        p.RcvAccNo = QStringLiteral("62221111%1").arg(i, 8, 10, QLatin1Char('0'));
        p.RcvAccName = QStringLiteral("上海物流有限公司第%1分公司").arg(i);
        p.PayBankName = QStringLiteral("澄岚银行北京分行营业部");
        p.RcvBankName = QStringLiteral("澄岚银行上海浦东支行");
        p.RcvUBankNo = QStringLiteral("313290000017");
        p.BudgetManage = QStringLiteral("预算内");
        p.FuncType = QStringLiteral("2010101");
        p.EconomyType = QStringLiteral("30201");
        p.PayoutType = QStringLiteral("基本支出");
        p.BudgetSource = QStringLiteral("当年预算");
        p.ProjectId = QStringLiteral("GL-%1").arg(i);
        p.VoucherNo = QStringLiteral("V2026%1").arg(i, 6, 10, QLatin1Char('0'));
        p.Usage = QStringLiteral("办公用品采购");
        p.Remark = QStringLiteral("第四季度");
        p.Amount = QStringLiteral("%1.%2").arg(12345 + i).arg(i % 100, 2, 10, QLatin1Char('0'));
        p.AccKind = i % 2 ? QStringLiteral("对私账号") : QStringLiteral("对公账号");
    }
    return payments;
}

// Answers for the import without prompts: the first callback returns true for any row and text,
// the second ignores its row.
CertPayImportQuestions silent()
{
    return {[](int, const QString&) { return true; }, [](int) {}};
}

void ExportText200(benchmark::State& state)
{
    QTemporaryDir dir;
    const CertPayments payments = fullList();
    const QString path = dir.filePath(QStringLiteral("fiscal.txt"));
    // Each pass builds the text bytes and rewrites the file atomically; the list itself is built
    // once before the loop.
    for (auto _ : state) {
        if (!SaveFileAtomically(path, CertPayTextBytes(payments)))
            state.SkipWithError("export failed");
    }
}

void ImportText200(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fiscal.txt"));
    // The file is written once, untimed; each pass reads it, imports into a new list and checks
    // that all Limit payments arrive.
    SaveFileAtomically(path, CertPayTextBytes(fullList()));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        CertPayList list;
        ImportCertPayLines(list, CertPayImportLines(file.readAll()), silent());
        if (list.count() != CertPayList::Limit)
            state.SkipWithError("import lost payments");
    }
}

// One function serves both formats: BENCHMARK_CAPTURE below passes the file name, whose extension
// is the only difference between the xls and xlsx runs.
void ExportSheet200(benchmark::State& state, const char* name)
{
    QTemporaryDir dir;
    const CertPayments payments = fullList();
    const QString path = dir.filePath(QLatin1StringView(name));
    for (auto _ : state) {
        if (!WriteWorkbook(path, CertPaySheetRows(payments)))
            state.SkipWithError("export failed");
    }
}

void ImportSheet200(benchmark::State& state, const char* name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1StringView(name));
    // The workbook is written once, untimed; each pass reads the sheet, imports its rows into a
    // fresh list and skips with an error if the sheet cannot be read or any payment is lost.
    WriteWorkbook(path, CertPaySheetRows(fullList()));
    for (auto _ : state) {
        const std::optional<SheetData> sheet = ReadSheet(path);
        if (!sheet)
            state.SkipWithError("cannot read");
        CertPayList list;
        ImportCertPayRows(list, CertPaySheetImportRows(*sheet), silent());
        if (list.count() != CertPayList::Limit)
            state.SkipWithError("import lost payments");
    }
}

} // namespace

BENCHMARK(ExportText200)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportText200)->Unit(benchmark::kMillisecond);
// Each capture registers the function under a name with the suffix xls or xlsx, such as
// ExportSheet200/xls.
BENCHMARK_CAPTURE(ExportSheet200, xls, "fiscal.xls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExportSheet200, xlsx, "fiscal.xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportSheet200, xls, "fiscal.xls")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportSheet200, xlsx, "fiscal.xlsx")->Unit(benchmark::kMillisecond);

// The library's own main: the console reporter, no Qt application object and no memory setting.
BENCHMARK_MAIN();
