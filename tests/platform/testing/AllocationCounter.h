#pragma once
// Counts heap allocations (global operator new) between Start() and Stop(), to show that a hot path
// allocates nothing. Counting is per process and meant for one thread of interest at a time.

namespace platform::test {

class AllocationCounter {
 public:
  AllocationCounter();                 // starts counting from zero
  ~AllocationCounter();                // stops counting
  int Count() const;                   // allocations since construction
};

}  // namespace platform::test
