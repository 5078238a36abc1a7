#pragma once

#include "platform/memorytuning.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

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
