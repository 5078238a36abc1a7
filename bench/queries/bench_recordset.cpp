// Filling a result data set from a reply of n rows and sorting it by a column, as the query
// screens do: both under 100 ms at 10,000 rows, and sorting 100,000 within 12 times 10,000.
#include "shell/recordset.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Ten fields. 金额 is the only one that defineFields makes a currency field.
const QStringList kFields{QStringLiteral("凭证号"),   QStringLiteral("付款账户"), QStringLiteral("付款单位"),
                          QStringLiteral("金额"),     QStringLiteral("币种"),     QStringLiteral("制单时间"),
                          QStringLiteral("收款账户"), QStringLiteral("收款单位"), QStringLiteral("用途"),
                          QStringLiteral("状态")};
const QStringList kNames{QStringLiteral("上海澄岚贸易有限公司"), QStringLiteral("北京东方电子公司"),
                         QStringLiteral("天津港务集团"),         QStringLiteral("广州誠信物流"),
                         QStringLiteral("重庆长江实业"),         QStringLiteral("深圳南山科技")};

// The reply items as they arrive: one list of texts per row, in a fixed pseudo-random order.
std::vector<QStringList> replyRows(int count)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(count));
    // A fixed seed gives the same rows on every run. Shifting right by 8 leaves at most 24 bits,
    // so r is never negative.
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int r = int(seed >> 8);
        // For r = 123456 the amount is "23456.56". The day is 1 + r%28, so it stays between 01 and
        // 28.
        rows.push_back({QStringLiteral("V%1").arg(r % 1000000, 8, 10, QLatin1Char('0')),
                        QStringLiteral("6222%1").arg(r % 99991, 12, 10, QLatin1Char('0')),
                        kNames[r % kNames.size()] + QString::number(r % 97),
                        QStringLiteral("%1.%2").arg(r % 100000).arg(r % 100, 2, 10, QLatin1Char('0')),
                        QStringLiteral("01"),
                        QStringLiteral("2026-12-%1 10:20:30").arg(1 + r % 28, 2, 10, QLatin1Char('0')),
                        QStringLiteral("6228%1").arg(r % 77777, 12, 10, QLatin1Char('0')),
                        kNames[(r / 7) % kNames.size()], QStringLiteral("货款"),
                        QStringLiteral("银行受理成功")});
    }
    return rows;
}

void defineFields(TRecordSet& set)
{
    for (const QString& name : kFields) {
        if (name == u"金额")
            set.AddCurrencyField(name);
        else
            set.AddTextField(name);
    }
}

void fill(TRecordSet& set, const std::vector<QStringList>& rows)
{
    // Controls stay disabled while rows are appended. EmptyDataSet makes every fill start from
    // zero rows.
    set.DisableControls();
    set.EmptyDataSet();
    for (const QStringList& row : rows)
        set.AppendTexts(row);
    set.First();
    set.EnableControls();
}

void FillReply(benchmark::State& state)
{
    // The rows are built before the loop, so only filling the set is timed.
    const std::vector<QStringList> rows = replyRows(int(state.range(0)));
    TRecordSet set;
    defineFields(set);
    for (auto _ : state)
        fill(set, rows);
    // Items processed gives a rate in rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A fresh sort by a text column (collation keys made afresh) or by the amount.
void SortByColumn(benchmark::State& state, const QString& field)
{
    const std::vector<QStringList> rows = replyRows(int(state.range(0)));
    TRecordSet set;
    defineFields(set);
    for (auto _ : state) {
        // Refilling and clearing the index happen untimed, so every timed sort starts from a
        // fresh, unindexed set.
        state.PauseTiming();
        fill(set, rows);
        set.SetIndexFieldNames({});
        state.ResumeTiming();
        // Only setting the index is timed. Reading record 0 keeps the sorted result in use.
        set.SetIndexFieldNames(field);
        benchmark::DoNotOptimize(set.RecordAt(0));
    }
}

void SortByPayer(benchmark::State& state)
{
    SortByColumn(state, QStringLiteral("付款单位"));
}

void SortByAmount(benchmark::State& state)
{
    SortByColumn(state, QStringLiteral("金额"));
}

} // namespace

BENCHMARK(FillReply)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByPayer)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByAmount)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The application object is created before any benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
