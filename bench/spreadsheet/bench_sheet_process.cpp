// Whole processes, as a clerk's machine runs them: `chenglan-cli sheet dump` of a 20,000 x 18
// .xlsx against xlsx2csv on the same file (target: at most 1/4 of its time); the sparse .xls with
// cells only at A1 and IV65536 read or refused (under 50 ms and 50 MB); writing 200,000 x 18
// cells row by row (peak memory under 100 MB). Each figure comes from wait4 on the child.
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "processrun.h"

namespace {

QStringList payeeRow(qsizetype r, int columns)
{
    QStringList row{QStringLiteral("6222%1").arg(r, 16, 10, QChar(u'0')),
                    QStringLiteral("收款单位%1有限公司").arg(r), QStringLiteral("中国澄岚银行北京分行"),
                    QStringLiteral("%1.%2").arg(r * 37 % 100000).arg(r % 100)};
    while (row.size() < columns)
        row << QStringLiteral("备注%1-%2").arg(row.size()).arg(r % 500);
    return row;
}

int writeLarge(const QString& path)
{
    QString error;
    if (!WriteWorkbook(
            path, 200000, [](qsizetype r) { return payeeRow(r, 18); }, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

constexpr int kRuns = 5;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write-large")
        return writeLarge(QString::fromLocal8Bit(argv[2]));
    const QString cli = QStringLiteral(CHENGLAN_CLI);
    const QString xlsx2csv = QStandardPaths::findExecutable(QStringLiteral("xlsx2csv"));
    if (xlsx2csv.isEmpty()) {
        std::fprintf(stderr, "xlsx2csv is not installed (Debian package xlsx2csv)\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString payees = dir.filePath(QStringLiteral("payees.xlsx"));
    const QString sparse = dir.filePath(QStringLiteral("sparse.xls"));
    QList<QStringList> corners(65536);
    corners.first() = {QStringLiteral("A1")};
    corners.last() = QStringList(256);
    corners.last().last() = QStringLiteral("IV65536");
    if (!WriteWorkbook(payees, 20000, [](qsizetype r) { return payeeRow(r, 18); }) ||
        !WriteWorkbook(sparse, corners))
        return 2;

    std::printf("whole processes, median of %d runs               wall s    CPU s   max MB  exit\n", kRuns);
    // Taking turns, so that both tools see the same load on the shared machine.
    std::vector<ProcessRun> sparseRuns, ourRuns, theirRuns;
    for (int i = 0; i < kRuns; ++i) {
        sparseRuns.push_back(MeasureProcess({cli, QStringLiteral("sheet"), QStringLiteral("dump"), sparse}));
        ourRuns.push_back(MeasureProcess({cli, QStringLiteral("sheet"), QStringLiteral("dump"), payees}));
        theirRuns.push_back(MeasureProcess({xlsx2csv, payees, dir.filePath(QStringLiteral("out.csv"))}));
    }
    const ProcessRun sparseRun = MedianRun(sparseRuns);
    ReportRun(
        qPrintable(QStringLiteral("sheet dump sparse .xls (%1 KB)").arg(QFileInfo(sparse).size() / 1024)),
        sparseRun);
    const ProcessRun ours = MedianRun(ourRuns);
    const ProcessRun theirs = MedianRun(theirRuns);
    ReportRun("chenglan-cli sheet dump 20,000 x 18 .xlsx", ours);
    ReportRun("xlsx2csv 20,000 x 18 .xlsx", theirs);
    const ProcessRun writeRun =
        MeasureProcess({QCoreApplication::applicationFilePath(), QStringLiteral("--write-large"),
                        dir.filePath(QStringLiteral("large.xlsx"))});
    ReportRun("write 200,000 x 18 .xlsx", writeRun);

    const bool dumpMet = ours.exitCode == 0 && ours.wall * 4 <= theirs.wall;
    const bool sparseMet = sparseRun.wall < 0.050 && sparseRun.maxRssMb < 50;
    const bool writeMet = writeRun.exitCode == 0 && writeRun.maxRssMb < 100;
    std::printf("dump / xlsx2csv: wall %.3f, CPU %.3f (target <= 0.25): %s\n", ours.wall / theirs.wall,
                ours.cpu / theirs.cpu, dumpMet ? "met" : "MISSED");
    std::printf("sparse .xls: %.3f s, %ld MB (target < 0.050 s, < 50 MB): %s\n", sparseRun.wall,
                sparseRun.maxRssMb, sparseMet ? "met" : "MISSED");
    std::printf("writing 200,000 x 18: %ld MB peak (target < 100 MB): %s\n", writeRun.maxRssMb,
                writeMet ? "met" : "MISSED");
    return dumpMet && sparseMet && writeMet ? 0 : 1;
}
