/*
 * Turns text or a file's contents into a JSON value, reporting parse failures as nullopt and a
 * message. The file reader hands its bytes to the text parser, which checks size, then nesting in
 * a loop without recursion, and only then runs nlohmann's parser.
 */
#include "platform/data/Json.h"

#include <fstream>
#include <sstream>

namespace platform::data {
namespace {
// Counts open lists and objects outside strings; a malformed text is left for the parser to name.
bool WithinDepth(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // After a backslash the next character is plain data, so an escaped quote does not end the
      // string and brackets after it stay uncounted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With the limit at 256, the 257th bracket open at once is refused.
      if (++depth > kJsonDepthLimit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    if (error) *error = "JSON text larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  if (!WithinDepth(text)) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kJsonDepthLimit) + " levels";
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
  // An empty file arrives here as empty text and fails as a parse error.
  auto json = ParseJson(buffer.str(), &parseError, maxBytes);
  if (!json && error) *error = path + ": " + parseError;
  return json;
}

}  // namespace platform::data
