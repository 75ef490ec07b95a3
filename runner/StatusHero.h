#pragma once
// The runner's coarse motion state, as the chaser and the opponent's view read it. The runner sets
// run, jump and fall, and fallA / fallB / fallC at a crash; idle, down, left and right are declared
// but never set.

namespace runner {
enum class StatusHero : int { idle = 0, run = 1, jump = 2, down = 3, left = 4, right = 5, fall = 6, fallA = 7, fallB = 8, fallC = 9 };
}  // namespace runner
