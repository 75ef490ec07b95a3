#pragma once
// Counts heap allocations (global operator new) while an AllocationCounter lives, to show that a hot path
// allocates nothing. Counting is per process and meant for one thread of interest at a time.

#include <cstddef>

namespace platform::test {

class AllocationCounter {
 public:
  AllocationCounter();                 // starts counting from zero
  ~AllocationCounter();                // stops counting
  int Count() const;                   // allocations since construction
  std::size_t LargestBytes() const;    // size of the largest of them
};

}  // namespace platform::test
