#include "server/services/UploadLimiter.h"

#include <gtest/gtest.h>

#include <string>

namespace server::services::test {
namespace {

using Clock = UploadLimiter::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// How many of `tries` uploads of `key` at `when` the limiter lets through.
int Passed(UploadLimiter& limiter, const std::string& key, int tries, Clock::time_point when) {
  int passed = 0;
  for (int i = 0; i < tries; ++i) passed += limiter.Take(key, when) ? 1 : 0;
  return passed;
}

TEST(UploadLimiterTest, BurstThenRefillAtTheRate) {
  const Clock::time_point start = Clock::now();
  UploadLimiter limiter({.perMinute = 6});
  struct Step {
    const char* label;
    Clock::duration after;  // since start
    int tries;
    int passed;
  };
  const Step steps[] = {
      {"the whole minute's worth at once", seconds(0), 10, 6},
      {"nothing left a moment later", milliseconds(500), 3, 0},
      {"one back after 10 s of refill", seconds(11), 3, 1},
      {"two more after another 20 s", seconds(31), 3, 2},
      {"never more than the burst, however long it waited", seconds(3600), 10, 6},
  };
  for (const Step& step : steps) EXPECT_EQ(Passed(limiter, "dev", step.tries, start + step.after), step.passed) << step.label;
  EXPECT_EQ(Passed(limiter, "other", 10, start + seconds(3600)), 6) << "keys are counted apart";
}

TEST(UploadLimiterTest, OffOrWithoutAKeyEverythingPasses) {
  const Clock::time_point now = Clock::now();
  UploadLimiter off({.perMinute = 0});
  EXPECT_EQ(Passed(off, "dev", 1000, now), 1000);
  EXPECT_EQ(off.KeyCount(), 0u);
  UploadLimiter on({.perMinute = 1});
  EXPECT_EQ(Passed(on, "", 50, now), 50);
  EXPECT_EQ(on.KeyCount(), 0u);
}

TEST(UploadLimiterTest, MemoryStaysBoundedUnderEndlessNewKeys) {
  const Clock::time_point start = Clock::now();
  UploadLimiter limiter({.perMinute = 2, .maxKeys = 1600});
  // A flooder with a fresh key for every upload: the table never passes its bound.
  for (int i = 0; i < 50000; ++i) {
    limiter.Take("made-up-" + std::to_string(i), start + milliseconds(i));
    ASSERT_LE(limiter.KeyCount(), 1600u + 16u) << i;
  }
  // A player seen just now is among the newest half and keeps an empty bucket.
  EXPECT_EQ(Passed(limiter, "player", 2, start + milliseconds(50000)), 2);
  for (int i = 0; i < 90; ++i) limiter.Take("made-up-again-" + std::to_string(i), start + milliseconds(50001));
  EXPECT_FALSE(limiter.Take("player", start + milliseconds(50002)));
}

}  // namespace
}  // namespace server::services::test
