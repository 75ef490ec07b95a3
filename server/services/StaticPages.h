#pragma once
// The few plain pages the service hands out besides its forms: the game's page (where the rating
// dialog and shares send players), its icon, the privacy policy, and pictures that players' rows
// may name. They are read from one folder
// when the service starts and answered to GET and HEAD by their file name; nothing else of the disk
// is reachable through them.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server/services/RequestHandler.h"

namespace server::services {

class StaticPages {
 public:
  static constexpr std::size_t kMaxPageBytes = 1024 * 1024;  // larger files are left out

  // Every .html, .css, .svg, .png, .jpg, .txt and .json file directly in `folder` whose name is plain (letters, digits,
  // '-', '_' and one '.'). A missing folder gives no pages; `skipped` counts the files left out.
  static StaticPages LoadFolder(const std::string& folder, std::size_t* skipped = nullptr);

  // The page named `name` ("privacy.html"), or nullopt.
  std::optional<HttpReply> Find(std::string_view name) const;
  void Add(std::string name, std::string body);              // tests; the type follows the extension
  std::size_t Count() const { return pages.size(); }

  // The content type for a file name's extension; empty when the extension is not served.
  static std::string_view ContentTypeFor(std::string_view name);
  static bool IsPlainName(std::string_view name);

 private:
  std::map<std::string, std::string, std::less<>> pages;  // file name to body
};

}  // namespace server::services
