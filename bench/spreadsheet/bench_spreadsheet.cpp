// Reading a 20,000-row, 18-column worksheet: our .xlsx reader against xlsx2csv on the same
// file, and the same sheet as .xls against .xlsx. Targets: .xlsx in at most a third of
// xlsx2csv's time; .xls no slower than .xlsx. Both wall-clock and CPU time are shown, best of a
// few runs; the targets are judged on CPU time, which other jobs on a shared machine do not
// inflate.
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kRows = 20000;
constexpr int kColumns = 18;
constexpr int kRuns = 3;

// A payee list as a clerk would import it: account numbers, Chinese names and banks, amounts,
// dates and a few empty cells; about half the texts repeat.
QList<QStringList> payeeRows()
{
    const QStringList banks = {QStringLiteral("中国澄岚银行北京分行"), QStringLiteral("中国工商银行上海分行"),
                               QStringLiteral("招商银行深圳分行营业部")};
    QList<QStringList> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QStringList row;
        row << QStringLiteral("6222%1").arg(r, 16, 10, QChar(u'0'))
            << QStringLiteral("收款单位%1有限公司").arg(r) << banks[r % banks.size()]
            << QStringLiteral("%1.%2").arg(r * 37 % 100000).arg(r % 100, 2, 10, QChar(u'0'))
            << QStringLiteral("2024-%1-%2")
                   .arg(r % 12 + 1, 2, 10, QChar(u'0'))
                   .arg(r % 28 + 1, 2, 10, QChar(u'0'))
            << (r % 5 ? QStringLiteral("货款") : QString());
        for (int c = row.size(); c < kColumns; ++c)
            row << QStringLiteral("备注%1-%2").arg(c).arg(r % 500);
        rows.append(row);
    }
    return rows;
}

struct Timing
{
    double wall = 1e9;
    double cpu = 1e9;
};

// CPU seconds of this process or of its finished children (xlsx2csv).
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::optional<Timing> best(int runs, int who, const std::function<bool()>& run)
{
    Timing timing;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuBefore = cpuSeconds(who);
        timer.start();
        if (!run())
            return std::nullopt;
        timing.wall = std::min(timing.wall, double(timer.nsecsElapsed()) / 1e9);
        timing.cpu = std::min(timing.cpu, cpuSeconds(who) - cpuBefore);
    }
    return timing;
}

bool readsWholeSheet(const QString& path)
{
    QString error;
    const std::optional<SheetData> sheet = ReadSheet(path, 1, &error);
    if (!sheet || sheet->rowCount != kRows || sheet->columnCount != kColumns) {
        std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

bool runsXlsx2csv(const QString& program, const QString& xlsx, const QString& csv)
{
    QProcess process;
    process.start(program, {xlsx, csv});
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("payees.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("payees.xls"));
    const QList<QStringList> rows = payeeRows();
    QString error;
    if (!WriteWorkbook(xlsx, rows, &error) || !WriteWorkbook(xls, rows, &error)) {
        std::fprintf(stderr, "writing the test workbooks failed: %s\n", qPrintable(error));
        return 2;
    }
    const QString xlsx2csv = QStandardPaths::findExecutable(QStringLiteral("xlsx2csv"));
    if (xlsx2csv.isEmpty()) {
        std::fprintf(stderr, "xlsx2csv is not installed (Debian package xlsx2csv)\n");
        return 2;
    }

    const auto ourXlsx = best(kRuns, RUSAGE_SELF, [&] { return readsWholeSheet(xlsx); });
    const auto ourXls = best(kRuns, RUSAGE_SELF, [&] { return readsWholeSheet(xls); });
    const auto theirs = best(2, RUSAGE_CHILDREN, [&] {
        return runsXlsx2csv(xlsx2csv, xlsx, dir.filePath(QStringLiteral("out.csv")));
    });
    if (!ourXlsx || !ourXls || !theirs)
        return 2;

    std::printf("%d rows x %d columns, best of %d runs (xlsx2csv best of 2)     wall s    CPU s\n", kRows,
                kColumns, kRuns);
    std::printf("  ReadSheet .xlsx                                          %8.3f %8.3f\n", ourXlsx->wall,
                ourXlsx->cpu);
    std::printf("  ReadSheet .xls                                           %8.3f %8.3f\n", ourXls->wall,
                ourXls->cpu);
    std::printf("  xlsx2csv .xlsx                                           %8.3f %8.3f\n", theirs->wall,
                theirs->cpu);
    const bool xlsxMet = ourXlsx->cpu * 3 <= theirs->cpu;
    const bool xlsMet = ourXls->cpu <= ourXlsx->cpu;
    std::printf(".xlsx / xlsx2csv: wall %.3f, CPU %.3f (target <= 0.333): %s\n", ourXlsx->wall / theirs->wall,
                ourXlsx->cpu / theirs->cpu, xlsxMet ? "met" : "MISSED");
    std::printf(".xls / .xlsx:     wall %.3f, CPU %.3f (target <= 1.000): %s\n", ourXls->wall / ourXlsx->wall,
                ourXls->cpu / ourXlsx->cpu, xlsMet ? "met" : "MISSED");
    return xlsxMet && xlsMet ? 0 : 1;
}
