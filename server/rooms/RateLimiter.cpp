/*
 * Refills the bucket lazily from the time passed since the last refill, starting full.
 */
#include "server/rooms/RateLimiter.h"

#include <algorithm>

namespace server::rooms {

RateLimiter::RateLimiter(double perSecond, double burst, Clock::time_point now)
    : perSecond(perSecond), burst(burst), tokens(burst), refilled(now) {}

bool RateLimiter::Take(double cost, Clock::time_point now) {
  if (now > refilled) {
    const double seconds = std::chrono::duration<double>(now - refilled).count();
    // With a burst of 20 and 10 per second, 15 tokens become 20 after a second, not 25.
    tokens = std::min(burst, tokens + seconds * perSecond);
    refilled = now;
  }
  if (tokens < cost) return false;
  tokens -= cost;
  return true;
}

}  // namespace server::rooms
