#pragma once
// The engine's one random generator (xoshiro128**), seedable so that a seed and an input script
// replay a run exactly. Whole numbers come from a half-open range, fractions from a closed range.

#include <cstdint>

namespace platform::engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t Next();                     // 32 random bits
  int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
  float Range(float minInclusive, float maxInclusive);
  float Value() { return Range(0.0f, 1.0f); }     // [0, 1]

  // The engine's generator, used by game code.
  static Random& Global();
  static int RangeInt(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
  static float RangeFloat(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }

 private:
  std::uint32_t state[4] = {};
};

// Rounds to the nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(double value);
double RoundHalfEven(double value);

}  // namespace platform::engine
