// Paints one screenful of a callback grid over lists of different lengths: the time must not
// depend on the row count.
#include "shell/zurevgrid.h"

#include <QApplication>
#include <QImage>

#include "benchsupport.h"

#include <benchmark/benchmark.h>

namespace {

void PaintScreenful(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TZurevGrid grid;
    grid.Columns().Clear();
    grid.Columns().Add(QStringLiteral("序号"), 50);
    const QStringList titles{QStringLiteral("付款人名称"), QStringLiteral("付款人账号"),
                             QStringLiteral("收款人账号"), QStringLiteral("收款人账户名称"),
                             QStringLiteral("金额"),       QStringLiteral("用途")};
    for (const QString& title : titles)
        grid.Columns().Add(title, 140, Qt::AlignLeft);
    grid.Columns()[5].SetAlignment(Qt::AlignRight);
    grid.Columns()[3].SetClip(true);
    grid.SetRowSelect(true);
    grid.SetDrawSelectColor(true);
    // Texts of the same length for every row, so that both lists paint the same glyphs.
    grid.OnGetCellText = [](int col, int row, QString& text) {
        const QString number = QStringLiteral("%1").arg(row, 7, 10, QLatin1Char('0'));
        switch (col) {
        case 0:
            text = number;
            break;
        case 2:
        case 3:
            text = QStringLiteral("622200000000") + number;
            break;
        case 5:
            text = QStringLiteral("1,234.%1").arg(row % 100, 2, 10, QLatin1Char('0'));
            break;
        default:
            text = QStringLiteral("中国澄岚银行第") + number + QStringLiteral("号客户");
        }
    };
    grid.resize(960, 640);
    grid.SetTotalRowCount(rows);
    grid.SetRow(rows / 2);
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    grid.render(&image); // fonts and glyph caches warm before timing
    for (auto _ : state) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["visible_rows"] = grid.VisibleRowCount();
}

} // namespace

BENCHMARK(PaintScreenful)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

CHENGLAN_GUI_BENCHMARK_MAIN(QApplication)
