// Whole processes, as a clerk's machine runs them: `chenglan-cli sheet dump` of a 20,000 x 18
// .xlsx against xlsx2csv on the same file (target: at most 1/4 of its time); the sparse .xls with
// cells only at A1 and IV65536 read or refused (under 50 ms and 50 MB); writing 200,000 x 18
// cells row by row (peak memory under 100 MB). Each figure comes from wait4 on the child.
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char** environ;

namespace {

struct Run
{
    double wall = 0;
    double cpu = 0;
    long maxRssMb = 0;
    int exitCode = -1;
};

// Runs the program with its output thrown away.
Run measure(const QStringList& command)
{
    std::vector<QByteArray> arguments;
    for (const QString& argument : command)
        arguments.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wall = double(timer.nsecsElapsed()) / 1e9;
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssMb = usage.ru_maxrss / 1024;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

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

// The median of each figure on its own; the exit code is the worst seen.
Run median(std::vector<Run> runs)
{
    const auto middle = [&](auto field) {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(double(run.*field));
        std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    Run result;
    result.wall = middle(&Run::wall);
    result.cpu = middle(&Run::cpu);
    result.maxRssMb = long(middle(&Run::maxRssMb));
    for (const Run& run : runs)
        result.exitCode = std::max(result.exitCode, run.exitCode);
    return result;
}

void report(const char* what, const Run& run)
{
    std::printf("  %-46s %8.3f %8.3f %8ld %5d\n", what, run.wall, run.cpu, run.maxRssMb, run.exitCode);
}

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
    std::vector<Run> sparseRuns, ourRuns, theirRuns;
    for (int i = 0; i < kRuns; ++i) {
        sparseRuns.push_back(measure({cli, QStringLiteral("sheet"), QStringLiteral("dump"), sparse}));
        ourRuns.push_back(measure({cli, QStringLiteral("sheet"), QStringLiteral("dump"), payees}));
        theirRuns.push_back(measure({xlsx2csv, payees, dir.filePath(QStringLiteral("out.csv"))}));
    }
    const Run sparseRun = median(sparseRuns);
    report(qPrintable(QStringLiteral("sheet dump sparse .xls (%1 KB)").arg(QFileInfo(sparse).size() / 1024)),
           sparseRun);
    const Run ours = median(ourRuns);
    const Run theirs = median(theirRuns);
    report("chenglan-cli sheet dump 20,000 x 18 .xlsx", ours);
    report("xlsx2csv 20,000 x 18 .xlsx", theirs);
    const Run writeRun = measure({QCoreApplication::applicationFilePath(), QStringLiteral("--write-large"),
                                  dir.filePath(QStringLiteral("large.xlsx"))});
    report("write 200,000 x 18 .xlsx", writeRun);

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
