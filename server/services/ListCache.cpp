#include "server/services/ListCache.h"

#include <mutex>

namespace server::services {

bool ListCache::Find(const std::string& key, std::string& body) const {
  const std::uint64_t now = Generation();
  std::shared_lock<std::shared_mutex> lock(mutex);
  const auto found = entries.find(key);
  if (found == entries.end() || found->second.generation != now) return false;
  body = found->second.body;
  return true;
}

void ListCache::Store(const std::string& key, std::uint64_t seen, const std::string& body) {
  std::unique_lock<std::shared_mutex> lock(mutex);
  // Checked under the lock: a write that lands after this check leaves the entry behind its
  // generation, so Find will not serve it.
  if (seen != Generation()) return;
  const auto found = entries.find(key);
  if (found != entries.end()) {
    if (found->second.generation >= seen) return;  // someone rendered it already
    bytes -= found->second.body.size();
    found->second = {seen, body};
    bytes += body.size();
    if (bytes > maxBytes) {
      entries.clear();
      bytes = 0;
    }
  } else {
    if (bytes + key.size() + body.size() > maxBytes) {
      entries.clear();
      bytes = 0;
      if (key.size() + body.size() > maxBytes) return;
    }
    entries.emplace(key, Entry{seen, body});
    bytes += key.size() + body.size();
  }
}

std::size_t ListCache::Bytes() const {
  std::shared_lock<std::shared_mutex> lock(mutex);
  return bytes;
}

}  // namespace server::services
