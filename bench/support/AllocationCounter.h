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

namespace bench::support {

std::uint64_t AllocationCount();
// Of those made while `measuring` is set, the ones the OpenGL driver's own code made (a software
// driver allocates for its work inside draw calls; that is the driver's cost, not the game's).
std::uint64_t DriverAllocationCount();
// The same two counts of the calling thread alone (what a frame's own thread allocates, without the
// worker threads of an encoder running beside it).
std::uint64_t ThreadAllocationCount();
std::uint64_t ThreadDriverAllocationCount();

// Set by a benchmark while a measured frame runs (for the debugger break above): nonzero while
// measuring, its value names the kind of frame in the trace.
extern volatile int measuring;

}  // namespace bench::support
