#pragma once
// Token buckets per key (a player's id, a client's address): a key may spend `perMinute` uploads at
// once and regains them at `perMinute` a minute. A flood from one key is answered "refused" without
// touching the database, while a player who uploads at each run's end never meets the limit.
// Cheap on the hot path: one shard of the table is locked for a hash lookup and a little arithmetic.
// Bounded memory: a shard that reaches its share of `maxKeys` first forgets the keys whose bucket has
// filled up again (they are as good as new), then the least recently seen half.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server::services {

class UploadLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  struct Limits {
    double perMinute = 0;           // uploads a minute, and the burst; 0 turns the limit off
    std::size_t maxKeys = 100000;   // keys remembered at most
  };

  explicit UploadLimiter(Limits limits);

  bool Enabled() const { return limits.perMinute > 0; }
  // Spends one upload of `key`; false (and nothing spent) when its bucket is empty. Always true when
  // off or for an empty key.
  bool Take(std::string_view key, Clock::time_point now);
  std::size_t KeyCount() const;  // keys remembered now (tests)

 private:
  struct Bucket {
    double tokens = 0;      // uploads available at `seenMs`
    std::int64_t seenMs = 0;  // last time the key was asked for, ms on the limiter's clock
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Shard {
    mutable std::mutex mutex;                                            // guards buckets
    std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets;  // by key
  };
  static constexpr std::size_t kShards = 16;

  double Refilled(const Bucket& bucket, std::int64_t nowMs) const;
  void MakeRoom(Shard& shard, std::int64_t nowMs) const;

  Limits limits;                       // as configured
  std::size_t keysPerShard = 0;        // maxKeys spread over the shards
  Clock::time_point epoch;             // zero of seenMs
  std::array<Shard, kShards> shards;   // keys spread by hash
};

}  // namespace server::services
