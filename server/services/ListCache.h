#pragma once
// The rendered replies of the lists, so that a list read costs no database work while nothing was
// written. Every stored upload moves the generation on; a reply rendered under an older generation is
// never served again. Bounded in bytes: a client asking for many countries cannot grow it for ever.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server::services {

class ListCache {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

  explicit ListCache(std::size_t maxBytes = kDefaultMaxBytes) : maxBytes(maxBytes) {}

  // Read before the database is asked, and handed back to Store with what it answered.
  std::uint64_t Generation() const { return generation.load(std::memory_order_acquire); }

  // The reply stored for `key` under the current generation, and the players of its lines when
  // `owners` is given; false when there is none.
  bool Find(const std::string& key, std::string& body, std::vector<std::string>* owners = nullptr) const;

  // Keeps `body` (and the players of its lines) for `key` unless a write has moved the generation on
  // since `seen` was read.
  void Store(const std::string& key, std::uint64_t seen, const std::string& body,
             const std::vector<std::string>& owners = {});

  // A write changed the rows: every stored reply is out of date. Call after the commit, before the
  // writer is answered, so that a list read after the answer shows the write.
  void Invalidate() { generation.fetch_add(1, std::memory_order_acq_rel); }

  std::size_t Bytes() const;  // held by the stored replies and their keys

 private:
  struct Entry {
    std::uint64_t generation = 0;  // when it was rendered
    std::string body;              // the reply
    std::vector<std::string> owners;  // the player of each line, in order
  };

  const std::size_t maxBytes;                        // past this, everything is dropped
  std::atomic<std::uint64_t> generation{1};          // moved on by every write
  mutable std::shared_mutex mutex;                   // guards entries and bytes
  std::unordered_map<std::string, Entry> entries;    // by list key
  std::size_t bytes = 0;                             // sizes of keys and bodies in entries
};

}  // namespace server::services
