#pragma once

// Whole processes, as a clerk's machine runs them: wall and processor time of a child from wait4,
// and its peak memory from GNU time. A child started from the benchmark itself would report the
// benchmark's own peak as its floor (Linux carries the peak of the memory a process leaves at exec
// into the program it becomes), so every command is started through /usr/bin/time, whose small
// memory is all its child starts from. Shared by the benchmarks that measure a command beside its
// peer.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char** environ;

struct ProcessRun
{
    double wall = 0;
    double cpu = 0;
    long maxRssMb = 0;
    int exitCode = -1;
};

// Runs the program with its output thrown away and, when given, a file as its standard input.
inline ProcessRun MeasureProcess(const QStringList& command, const QString& input = {})
{
    ProcessRun run;
    QTemporaryFile peakFile;
    if (!peakFile.open())
        return run;
    const QStringList timed = QStringList{QStringLiteral("/usr/bin/time"), QStringLiteral("-f"),
                                          QStringLiteral("%M"), QStringLiteral("-o"), peakFile.fileName()} +
                              command;
    std::vector<QByteArray> arguments;
    for (const QString& argument : timed)
        arguments.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray inputPath = input.toLocal8Bit();
    if (!input.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.constData(), O_RDONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wall = double(timer.nsecsElapsed()) / 1e9;
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // GNU time writes "Command exited with non-zero status N" before the figure when the child
    // failed: the figure is the last line.
    const QList<QByteArray> lines = peakFile.readAll().trimmed().split('\n');
    run.maxRssMb = lines.last().trimmed().toLong() / 1024;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The median of each figure on its own; the exit code is the worst seen.
inline ProcessRun MedianRun(const std::vector<ProcessRun>& runs)
{
    const auto middle = [&](auto field) {
        std::vector<double> values;
        for (const ProcessRun& run : runs)
            values.push_back(double(run.*field));
        std::nth_element(values.begin(), values.begin() + qsizetype(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    ProcessRun result;
    result.wall = middle(&ProcessRun::wall);
    result.cpu = middle(&ProcessRun::cpu);
    result.maxRssMb = long(middle(&ProcessRun::maxRssMb));
    for (const ProcessRun& run : runs)
        result.exitCode = std::max(result.exitCode, run.exitCode);
    return result;
}

inline void ReportRun(const char* what, const ProcessRun& run)
{
    std::printf("  %-46s %8.3f %8.3f %8ld %5d\n", what, run.wall, run.cpu, run.maxRssMb, run.exitCode);
}
