#pragma once
// Counts heap allocations made by the whole process (the bench binary replaces operator new).
// Benchmarks read the counter around the frames they measure.

#include <cstdint>

namespace benchsupport {

std::uint64_t AllocationCount();

}  // namespace benchsupport
