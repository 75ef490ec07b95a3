#pragma once
// Counts heap allocations made by the whole process at the C allocator: the bench binary defines
// malloc, calloc, realloc and the aligned forms itself and hands them on to glibc's own, so what
// operator new, Bullet, SQLite, FreeType, the GL driver and every other library allocates is
// counted alike. Benchmarks read the counter around the frames they measure.
//
// In a debugger, `break malloc if benchsupport::measuring` stops at an allocation of a measured frame;
// with PLOVANTIX_BENCH_TRACE set in the environment the counter writes the call stack of each such
// allocation to stderr itself.

#include <cstdint>

namespace benchsupport {

std::uint64_t AllocationCount();

// Set by a benchmark while a measured frame runs (for the debugger break above).
extern volatile bool measuring;

}  // namespace benchsupport
