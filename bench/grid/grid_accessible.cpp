// Reads one screenful of a callback grid's cells through its accessible table, as a screen reader
// does, over lists of different lengths: the time must not depend on the row count.
#include "shell/zurevgrid.h"

#include <QAccessible>
#include <QApplication>

#include "benchsupport.h"

#include <benchmark/benchmark.h>

namespace {

void ReadScreenfulAloud(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TZurevGrid grid;
    grid.Columns().Clear();
    grid.Columns().Add(QStringLiteral("序号"), 50);
    for (const char16_t* title :
         {u"付款人名称", u"付款人账号", u"收款人账号", u"收款人账户名称", u"金额", u"用途"})
        grid.Columns().Add(QString::fromUtf16(title), 140, Qt::AlignLeft);
    grid.SetRowSelect(true);
    grid.OnGetCellText = [](int col, int row, QString& text) {
        text = col == 0 ? QString::number(row)
                        : QStringLiteral("中国澄岚银行第%1号客户").arg(row, 7, 10, QLatin1Char('0'));
    };
    grid.resize(960, 640);
    grid.SetTotalRowCount(rows);
    const int first = rows / 2 - 15;
    qint64 characters = 0;
    for (auto _ : state) {
        // A reader that comes to the grid afresh: the table and its cells are made anew.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid);
        QAccessibleTableInterface* table = iface->tableInterface();
        for (int row = first; row < first + 30; ++row) {
            for (int column = 0; column < table->columnCount(); ++column)
                characters += table->cellAt(row, column)->text(QAccessible::Name).size();
        }
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
    benchmark::DoNotOptimize(characters);
    state.counters["cells"] = 30 * 7;
}

} // namespace

BENCHMARK(ReadScreenfulAloud)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

CHENGLAN_GUI_BENCHMARK_MAIN(QApplication)
