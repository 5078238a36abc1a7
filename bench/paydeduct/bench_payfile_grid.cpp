// The record grid of the file-making screen scrolled and repainted over 100 and over 100,000
// records: the time must not depend on the record count.
#include "paydeduct/fmpayfile.h"
#include "shell/datamain.h"
#include "shell/zurevgrid.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Builds six columns named in order, each mapped to its 1-based position as text. Columns is still
// empty when the first one is numbered, so that column gets "1". Money "4" points at the fourth
// column, 金额.
TPayTemplate sixColumns()
{
    TPayTemplate t;
    t.Money = QStringLiteral("4");
    for (const char16_t* name : {u"序号", u"姓名", u"账号", u"金额", u"开户行", u"用途"})
        t.Columns.append({QString::fromUtf16(name), QString::number(t.Columns.size() + 1)});
    return t;
}

void ScrollAndRepaint(benchmark::State& state)
{
    // The record count is the benchmark argument, so 100 on one run and 100,000 on the other.
    const int records = int(state.range(0));
    QTemporaryDir dir;
    TDataMain data(dir.path());
    // The data is installed before the screen exists and cleared only after the inner block has
    // destroyed the screen, so the screen never outlives the data it reads.
    SetDataMain(&data);
    {
        TfmPayFile screen;
        screen.ApplyTemplate(sixColumns());
        // Each pipe-separated record carries six fields in the same order as the template's
        // columns.
        QStringList& lines = data.Work.PayDeduct.PayRecords;
        for (int i = 0; i < records; ++i)
            lines.append(QStringLiteral("%1|東方誠信%2|6222%3|1234.%4|澄岚银行上海分行|工资")
                             .arg(i, 7, 10, QLatin1Char('0'))
                             .arg(i % 977, 3, 10, QLatin1Char('0'))
                             .arg(i, 12, 10, QLatin1Char('0'))
                             .arg(i % 100, 2, 10, QLatin1Char('0')));
        screen.resize(960, 640);
        screen.show(); // refills the grid from the records
        auto* grid = screen.findChild<TZurevGrid*>(QStringLiteral("sgtemp"));
        // One image sized to the grid is reused by every render. The first render, before the
        // loop, keeps the first paint out of the timed part.
        QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
        grid->render(&image);
        // std::max keeps the step at least 1, so the top row still moves when the grid reports no
        // visible rows.
        const int page = std::max(1, grid->VisibleRowCount());
        int top = 1;
        for (auto _ : state) {
            // The top row moves a page at a time and wraps to 1 before the last page. With a page
            // of 20 and a RowCount of 101, tops run 1, 21, 41, 61, then back to 1, since 81 is not
            // below 81.
            top = top + page < grid->RowCount() - page ? top + page : 1;
            grid->SetTopRow(top);
            grid->render(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    SetDataMain(nullptr);
}

BENCHMARK(ScrollAndRepaint)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    // Holds the adjusted real time of each kept run, keyed by its benchmark argument (the record
    // count).
    std::map<long, double> micros;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Only plain runs and the median aggregate pass this check. Each kept run overwrites
            // the entry for its argument, so the last one kept wins.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            micros[std::stol(run.run_name.args)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio is printed only when the 100-record run reported. Reading a key that is absent
    // from the map inserts 0.
    if (reporter.micros[100] > 0)
        std::printf("100,000 / 100 records = %.2f (goal <= 1.2)\n",
                    reporter.micros[100000] / reporter.micros[100]);
    return 0;
}
