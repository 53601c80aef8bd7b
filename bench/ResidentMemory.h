#pragma once

// The process's resident size as the kernel counts it, for the benchmarks that
// report memory: the current size, and the peak since the last reset (the
// kernel's high-water mark, which writing 5 to clear_refs sets back to the
// current size, so a peak belongs to the work measured and not to what ran
// before it in the same process).
#include "Platform/Foundation/ProcessHeap.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <string_view>

namespace tw::bench {

// A "Vm…:  N kB" line of /proc/self/status, in MB; 0 when absent.
inline double statusMegabytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

inline double residentMegabytes() { return statusMegabytes("VmRSS"); }
inline double peakResidentMegabytes() { return statusMegabytes("VmHWM"); }

// False when the kernel refuses: the peak then counts from the process's start.
inline bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// The benchmarks' main() for work measured as the program runs it: with the
// heap policy the program's start-up sets, which decides what stays resident.
inline int runWithTheProgramsHeap(int argc, char** argv) {
    (void)ProcessHeap::returnFreedBlocksPromptly();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tw::bench
