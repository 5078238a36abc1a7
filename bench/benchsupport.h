#pragma once

#include "platform/memorytuning.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

#include <QtGlobal>

// Prints as the console reporter does and keeps, per benchmark, the time its ratio lines use: the
// median when repetitions are asked for, else the one run.
class TMedianReporter final : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> millis;    // real time
    std::map<std::string, double> cpuMillis; // processor time of this process

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            millis[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpuMillis[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Our benchmark's time over the peer's, 0 where the peer did not run.
    double Ratio(const std::string& ours, const std::string& peer)
    {
        const double base = millis[peer];
        return base > 0 ? millis[ours] / base : 0.0;
    }
};

// Keeps freed memory for reuse, as the client does at start, unless the command line asks with
// --fresh-pages to pay for fresh pages on every pass.
inline void KeepFreedMemoryUnlessFreshPages(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--fresh-pages")
            return;
    }
    KeepFreedMemoryForReuse();
}

// main() for the benchmarks of widgets and drawing: an application of the given class, on the
// offscreen platform unless the environment names one.
#define CHENGLAN_GUI_BENCHMARK_MAIN(Application)                                                             \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        Application app(argc, argv);                                                                         \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
