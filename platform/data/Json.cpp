#include "platform/data/Json.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<Json> ParseJson(std::string_view text, std::string* error, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    if (error) *error = "JSON text larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<Json> ReadJsonFile(const std::string& path, std::string* error, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be opened";
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string parseError;
  auto json = ParseJson(buffer.str(), &parseError, maxBytes);
  if (!json && error) *error = path + ": " + parseError;
  return json;
}

}  // namespace platform
