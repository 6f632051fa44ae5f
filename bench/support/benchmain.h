#pragma once
// The main of every benchmark. The benchmarks measure the program's code as the program runs
// it, so they run with its heap policy (see src/app/main.cpp): without it a redraw that frees
// and takes again its picture, framebuffer read-back and surfaces of a few megabytes gets fresh,
// zero-filled pages from the system each time (about 2.5 MB of page faults a 3D redraw), a cost
// the program does not have.
#include "common/program/memorypolicy.h"

#include <benchmark/benchmark.h>

namespace jorvane {

inline int RunBenchmarks(int argc, char **argv)
{
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace jorvane

// In place of BENCHMARK_MAIN(), which bench/CMakeLists.txt refuses.
#define JORVANE_BENCHMARK_MAIN()                                                                                       \
    int main(int argc, char **argv) { return jorvane::RunBenchmarks(argc, argv); }
