// Conversion of customer files through a column template, timed beside its peers in one run:
// awk reordering the same columns of the same text file, and the spreadsheet layer reading the
// same sheet without any template.
#include "paydeduct/payconvert.h"
#include "paydeduct/recordline.h"
#include "platform/gbk.h"
#include "platform/memorytuning.h"
#include "platform/savefile.h"
#include "platform/spreadsheet.h"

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

constexpr int kTextLines = 100'000;
constexpr int kSheetRows = 20'000;

// Six template columns taken from seven file columns in another order.
TPayTemplate sixColumns()
{
    TPayTemplate t;
    t.Money = QStringLiteral("4");
    // These are 1-based file positions in the same order as awk's $3,$1,$2,$6,$5,$7, so the
    // template and the awk program pick the same six columns in the same order; file column 4 is
    // among neither.
    const int positions[] = {3, 1, 2, 6, 5, 7};
    const char16_t* names[] = {u"账号", u"序号", u"姓名", u"金额", u"开户行", u"用途"};
    for (int k = 0; k < 6; ++k)
        t.Columns.append({QString::fromUtf16(names[k]), QString::number(positions[k])});
    return t;
}

QStringList rowCells(int i)
{
    // Seven cells; i = 123 gives 123, 東方誠信123, 6222000000000123, 备注, the bank, 124.23 and 工资.
    return {QString::number(i),
            QStringLiteral("東方誠信%1").arg(i % 977),
            QStringLiteral("6222%1").arg(i, 12, 10, QLatin1Char('0')),
            QStringLiteral("备注"),
            QStringLiteral("澄岚银行上海分行"),
            QStringLiteral("%1.%2").arg(i % 5000 + 1).arg(i % 100, 2, 10, QLatin1Char('0')),
            QStringLiteral("工资")};
}

struct Fixture
{
    QTemporaryDir dir;
    QString text = dir.filePath(QStringLiteral("customer.txt"));
    QString sheet = dir.filePath(QStringLiteral("customer.xlsx"));
    QString out = dir.filePath(QStringLiteral("out.txt"));

    // Each text line joins the seven cells with | and ends with one more | before CRLF, all
    // GBK-encoded; the sheet holds the first 20,000 rows of the same cells. Both are written once,
    // before timing.
    Fixture()
    {
        QString content;
        for (int i = 1; i <= kTextLines; ++i)
            content += rowCells(i).join(u'|') + QStringLiteral("|\r\n");
        SaveFileAtomically(text, Gbk::encode(content));
        QList<QStringList> rows;
        for (int i = 1; i <= kSheetRows; ++i)
            rows.append(rowCells(i));
        WriteWorkbook(sheet, rows);
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void BM_AwkReorder(benchmark::State& state)
{
    const Fixture& f = fixture();
    // OFS puts | between output fields as well, so awk writes a reordered file like the
    // conversion's.
    const QString program = QStringLiteral("BEGIN{OFS=\"|\"}{print $3,$1,$2,$6,$5,$7}");
    for (auto _ : state) {
        QProcess awk;
        // Output goes to the same out.txt the text conversion writes, so the peer also pays for
        // writing its result.
        awk.setStandardOutputFile(f.out);
        awk.start(QStringLiteral("awk"), {QStringLiteral("-F|"), program, f.text});
        if (!awk.waitForFinished(60000) || awk.exitCode() != 0)
            state.SkipWithError("awk failed");
    }
}

void BM_ConvertText(benchmark::State& state)
{
    const Fixture& f = fixture();
    const TPayTemplate t = sixColumns();
    for (auto _ : state) {
        // Each pass reads, converts the full range, encodes with the template's separator and
        // saves; it is skipped with an error unless all 100,000 records came out and the save
        // succeeded.
        const std::optional<TPaySource> source = ReadPaySource(f.text, t);
        const TConvertResult result = ConvertSource(*source, t, FullRange(*source, t));
        const std::optional<QByteArray> bytes = ExportTextBytes(result.records, t.separator(), false);
        if (result.records.size() != kTextLines || !bytes || !SaveFileAtomically(f.out, *bytes))
            state.SkipWithError("conversion failed");
    }
}

// The peer for ConvertSheet: the spreadsheet read with no template, checked for all 20,000 rows.
void BM_ReadSheetOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<SheetData> sheet = ReadSheet(fixture().sheet);
        if (!sheet || sheet->rowCount != kSheetRows)
            state.SkipWithError("reading failed");
    }
}

// Reading and converting only, with no export, so its ratio to ReadSheetOnly is the cost the
// template adds to the read.
void BM_ConvertSheet(benchmark::State& state)
{
    const TPayTemplate t = sixColumns();
    for (auto _ : state) {
        const std::optional<TPaySource> source = ReadPaySource(fixture().sheet, t);
        const TConvertResult result = ConvertSource(*source, t, FullRange(*source, t));
        if (result.records.size() != kSheetRows)
            state.SkipWithError("conversion failed");
    }
}

// Real time, as awk's work is in a child process; at least one second each for steadier medians.
BENCHMARK(BM_AwkReorder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ConvertText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ReadSheetOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ConvertSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char* argv[])
{
    // The memory setting comes before the application object, and fixture() before the run, so
    // that writing both files is timed in no benchmark.
    KeepFreedMemoryUnlessFreshPages(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ratios of medians or single runs; with 180 ms against awk's 90 ms the first prints 2.00, and
    // 0.00 if a peer was filtered out.
    std::printf("text: conversion / awk = %.2f (goal < 3)\n",
                reporter.Ratio("BM_ConvertText", "BM_AwkReorder"));
    std::printf("xlsx: conversion / spreadsheet layer = %.2f (goal <= 1.5)\n",
                reporter.Ratio("BM_ConvertSheet", "BM_ReadSheetOnly"));
    return 0;
}
