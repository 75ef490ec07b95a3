/*
 * Turns a seed into a repeatable stream of random numbers and rounds doubles to whole numbers.
 * Both Range overloads draw through Next, so the order and number of calls decide what later calls
 * return.
 */
#include "platform/engine/Random.h"

#include "platform/base/CheckedNumber.h"

#include <cmath>

namespace platform::engine {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

// The two SplitMix outputs always differ, so the state can't be all zero, from which Next would
// return only zeros.
void Random::Seed(std::uint64_t seed) {
  std::uint64_t s = seed;
  const std::uint64_t a = SplitMix(s), b = SplitMix(s);
  state[0] = static_cast<std::uint32_t>(a);
  state[1] = static_cast<std::uint32_t>(a >> 32);
  state[2] = static_cast<std::uint32_t>(b);
  state[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::Next() {
  const std::uint32_t result = Rotl(state[1] * 5, 7) * 9;
  const std::uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range takes no draw, so the stream does not move on.
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Scales by the high half of the product instead of a remainder: for Range(1, 7) the span is 6,
  // and a draw of 0x80000000 gives 1 + 3 = 4.
  return static_cast<int>(minInclusive + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
  const double u = static_cast<double>(Next()) / 4294967295.0;  // both ends reachable
  return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * u);
}

Random& Random::Global() {
  static Random global;
  return global;
}

// -1.5 has floor -2, which is even, so the result is -2.
double RoundHalfEven(double value) {
  const double floorValue = std::floor(value);
  const double diff = value - floorValue;
  if (diff > 0.5) return floorValue + 1;
  if (diff < 0.5) return floorValue;
  return std::fmod(floorValue, 2.0) == 0 ? floorValue : floorValue + 1;
}

int RoundToInt(double value) { return base::ClampedToInt<int>(RoundHalfEven(value)); }

}  // namespace platform::engine
