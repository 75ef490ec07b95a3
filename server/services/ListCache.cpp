/*
 * Keeps rendered replies in a map, each stamped with the generation its caller read beforehand.
 * Find shares the lock among readers, while Store holds it alone. Outdated entries stay in memory,
 * still counted, until Store replaces them or empties the map.
 */
#include "server/services/ListCache.h"

#include <mutex>

namespace server::services {

namespace {
std::size_t SizeOf(const std::vector<std::string>& owners) {
  std::size_t size = 0;
  for (const std::string& owner : owners) size += owner.size() + sizeof(std::string);
  return size;
}
}  // namespace

bool ListCache::Find(const std::string& key, std::string& body, std::vector<std::string>* owners) const {
  const std::uint64_t now = Generation();
  std::shared_lock<std::shared_mutex> lock(mutex);
  const auto found = entries.find(key);
  if (found == entries.end() || found->second.generation != now) return false;
  body = found->second.body;
  if (owners) *owners = found->second.owners;
  return true;
}

void ListCache::Store(const std::string& key, std::uint64_t seen, const std::string& body,
                      const std::vector<std::string>& owners) {
  const std::size_t size = body.size() + SizeOf(owners);
  std::unique_lock<std::shared_mutex> lock(mutex);
  // Checked under the lock: a write that lands after this check leaves the entry behind its
  // generation, so Find will not serve it.
  if (seen != Generation()) return;
  const auto found = entries.find(key);
  if (found != entries.end()) {
    if (found->second.generation >= seen) return;  // someone rendered it already
    // The key stays in the map, so its size stays counted and only the old body and owners are
    // taken off.
    bytes -= found->second.body.size() + SizeOf(found->second.owners);
    found->second = {seen, body, owners};
    bytes += size;
    if (bytes > maxBytes) {
      entries.clear();
      bytes = 0;
    }
  } else {
    // There is no eviction order: one entry too many empties the map. With a bound of 100 and 90
    // held, a 20-byte entry clears all and is then stored alone; a 120-byte one is not kept.
    if (bytes + key.size() + size > maxBytes) {
      entries.clear();
      bytes = 0;
      if (key.size() + size > maxBytes) return;
    }
    entries.emplace(key, Entry{seen, body, owners});
    bytes += key.size() + size;
  }
}

std::size_t ListCache::Bytes() const {
  std::shared_lock<std::shared_mutex> lock(mutex);
  return bytes;
}

}  // namespace server::services
