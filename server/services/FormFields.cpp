/*
 * Splits the body at "&" and each piece at its first "=", and only then decodes, so an escaped
 * "%26" or "%3D" stays data. One bad escape rejects the whole form. Find scans the decoded pairs
 * in form order.
 */
#include "server/services/FormFields.h"

namespace server::services {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "+" is a space and "%XX" a byte; a "%" not followed by two hex digits makes the form malformed.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both digits must lie inside the text: "%4" fails as 0 + 2 >= 2, while "%41" gives 4 * 16 +
      // 1 = 65, "A".
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::optional<FormFields> FormFields::Parse(std::string_view body, std::size_t maxFields) {
  FormFields form;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    // Empty pieces, as in "a=1&&b=2", are skipped and do not count towards maxFields.
    if (!pair.empty()) {
      if (form.fields.size() >= maxFields) return std::nullopt;
      const std::size_t equals = pair.find('=');
      auto name = Unescape(pair.substr(0, equals));
      // Without "=" the value is empty; npos + 1 would wrap to 0 and copy the name into it.
      auto value = Unescape(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
      if (!name || !value) return std::nullopt;
      form.fields.emplace_back(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return form;
}

const std::string* FormFields::Find(std::string_view name) const {
  for (const auto& field : fields) {
    if (field.first == name) return &field.second;
  }
  return nullptr;
}

}  // namespace server::services
