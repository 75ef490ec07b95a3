#pragma once
// A token bucket: allows `perSecond` units on average and bursts of up to `burst` units.

#include <chrono>

namespace server::rooms {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double perSecond, double burst, Clock::time_point now);

  bool Take(double cost, Clock::time_point now);  // false (and nothing taken) when the bucket is short

 private:
  double perSecond = 0;            // refill rate
  double burst = 0;                // bucket size
  double tokens = 0;               // units available now
  Clock::time_point refilled;      // when `tokens` was last brought up to date
};

}  // namespace server::rooms
