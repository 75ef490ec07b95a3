/*
 * Reads a folder's files into a map once and answers lookups from memory. LoadFolder admits a file
 * when IsPlainName accepts its name and ContentTypeFor knows its extension; Find asks
 * ContentTypeFor again for the reply. Find is a plain map lookup, so a requested name such as
 * "../x" just has no entry.
 */
#include "server/services/StaticPages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace server::services {

std::string_view StaticPages::ContentTypeFor(std::string_view name) {
  const auto ends = [name](std::string_view tail) {
    return name.size() > tail.size() && name.substr(name.size() - tail.size()) == tail;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".css")) return "text/css; charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".jpg")) return "image/jpeg";
  if (ends(".txt")) return "text/plain; charset=utf-8";
  if (ends(".json")) return "application/json";  // data the game reads (the sponsor cards)
  return {};
}

// "index.html" passes; "README" fails for having no dot, "a.min.css" for having two, and ".css"
// for its leading dot.
bool StaticPages::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  int dots = 0;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (c == '.') {
      ++dots;
    } else if (!plain) {
      return false;
    }
  }
  return dots == 1;
}

StaticPages StaticPages::LoadFolder(const std::string& folder, std::size_t* skipped) {
  StaticPages result;
  std::size_t left = 0;
  std::error_code ec;
  // An unreadable folder or a failed step sets ec and ends the loop, keeping the pages read so
  // far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code sizeError;
    const bool regular = it->is_regular_file(sizeError);
    const auto size = regular ? it->file_size(sizeError) : 0;
    // The size is checked before the body is read into memory. Subfolders count as left out too.
    if (!regular || sizeError || size > kMaxPageBytes || !IsPlainName(name) || ContentTypeFor(name).empty()) {
      ++left;
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit without eofbit, so it is left out rather than
    // served empty.
    if (!in.good() && !in.eof()) {
      ++left;
      continue;
    }
    result.pages.emplace(name, std::move(body));
  }
  if (skipped) *skipped = left;
  return result;
}

void StaticPages::Add(std::string name, std::string body) { pages[std::move(name)] = std::move(body); }

std::optional<HttpReply> StaticPages::Find(std::string_view name) const {
  const auto it = pages.find(name);
  if (it == pages.end()) return std::nullopt;
  return HttpReply{200, it->second, std::string(ContentTypeFor(it->first))};
}

}  // namespace server::services
