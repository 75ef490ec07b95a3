/*
 * Grants or refuses tokens per key, with the buckets split over separately locked shards. Take
 * hashes the key to a shard, calls MakeRoom when a new key finds it full, then refills the bucket
 * and tries to subtract one. No timer runs: a bucket is brought up to date when its key is asked
 * for.
 */
#include "server/services/UploadLimiter.h"

#include <algorithm>
#include <vector>

namespace server::services {

// The default 100000 keys give 6250 per shard; the floor of 1 covers a maxKeys below 16.
UploadLimiter::UploadLimiter(Limits limits)
    : limits(limits), keysPerShard(std::max<std::size_t>(1, limits.maxKeys / kShards)), epoch(Clock::now()) {}

// At 60 a minute, 500 ms gain 0.5 token. A `nowMs` behind seenMs, as when threads reach the lock
// out of order, gains nothing.
double UploadLimiter::Refilled(const Bucket& bucket, std::int64_t nowMs) const {
  const double gained = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.seenMs)) * limits.perMinute / 60000.0;
  return std::min(limits.perMinute, bucket.tokens + gained);
}

bool UploadLimiter::Take(std::string_view key, Clock::time_point now) {
  if (!Enabled() || key.empty()) return true;
  const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - epoch).count();
  const std::size_t hash = Hash{}(key);
  Shard& shard = shards[(hash >> 7) % kShards];
  std::lock_guard<std::mutex> lock(shard.mutex);
  auto found = shard.buckets.find(key);
  if (found == shard.buckets.end()) {
    if (shard.buckets.size() >= keysPerShard) MakeRoom(shard, nowMs);
    found = shard.buckets.emplace(std::string(key), Bucket{limits.perMinute, nowMs}).first;
  }
  Bucket& bucket = found->second;
  // The refill is kept even when the call is refused, so fractions add up: at 60 a minute, an
  // empty bucket asked every 400 ms holds 0.4, 0.8, then 1.2 and passes.
  bucket.tokens = Refilled(bucket, nowMs);
  bucket.seenMs = std::max(bucket.seenMs, nowMs);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

// Runs only when a shard is full, and frees at least half of it, so its cost is spread over as many
// new keys as it made room for.
void UploadLimiter::MakeRoom(Shard& shard, std::int64_t nowMs) const {
  std::erase_if(shard.buckets, [&](const auto& entry) { return Refilled(entry.second, nowMs) >= limits.perMinute; });
  if (shard.buckets.size() < keysPerShard) return;
  std::vector<std::int64_t> seen;
  seen.reserve(shard.buckets.size());
  for (const auto& entry : shard.buckets) seen.push_back(entry.second.seenMs);
  const auto middle = seen.begin() + static_cast<std::ptrdiff_t>(seen.size() / 2);
  std::nth_element(seen.begin(), middle, seen.end());
  const std::int64_t cut = *middle;
  // Seen times 10, 20, 30 and 40 give a cut of 30 and leave one key. Ties with the cut go as well,
  // so at least one place is freed.
  std::erase_if(shard.buckets, [cut](const auto& entry) { return entry.second.seenMs <= cut; });
}

std::size_t UploadLimiter::KeyCount() const {
  std::size_t count = 0;
  for (const Shard& shard : shards) {
    std::lock_guard<std::mutex> lock(shard.mutex);
    count += shard.buckets.size();
  }
  return count;
}

}  // namespace server::services
