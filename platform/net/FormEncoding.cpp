/*
 * Builds request bodies as strings in two formats. The URL-encoded form escapes each name and
 * value, while the multipart form copies values and file bytes unchanged and relies on the
 * boundary to separate them.
 */
#include "platform/net/FormEncoding.h"

namespace platform::net {
namespace {
// Explicit ASCII ranges keep the result independent of the locale, unlike isalnum.
bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}
}  // namespace

std::string FormEncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // A plain char may be signed, and a byte from 0x80 up would then give a negative index into
    // kHex. As unsigned, 0xC3 becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (KeptAsIs(c)) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string EncodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every field writes at least "=", so a non-empty result means a field came before, even one
    // with an empty name and value.
    if (!out.empty()) out.push_back('&');
    out += FormEncodeComponent(name);
    out.push_back('=');
    out += FormEncodeComponent(value);
  }
  return out;
}

namespace {
// A name as a quoted header parameter: quotes, backslashes and line breaks dropped.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c != '"' && c != '\\' && c != '\r' && c != '\n') out.push_back(c);
  }
  out.push_back('"');
  return out;
}
}  // namespace

std::string EncodeMultipart(const FormFields& fields, std::string_view fileField, std::string_view fileName,
                            std::string_view fileBytes, std::string_view boundary) {
  std::string out;
  out.reserve(fileBytes.size() + 256 * (fields.size() + 1));
  // Writes a part's opening boundary, headers and blank line; the caller appends the content and
  // its closing line break.
  const auto part = [&](std::string_view name, std::string_view disposition, std::string_view type) {
    out.append("--").append(boundary).append("\r\nContent-Disposition: form-data; name=").append(Quoted(name));
    out.append(disposition);
    if (!type.empty()) out.append("\r\nContent-Type: ").append(type);
    out.append("\r\n\r\n");
  };
  for (const auto& [name, value] : fields) {
    part(name, {}, {});
    out.append(value).append("\r\n");
  }
  if (!fileField.empty()) {
    part(fileField, "; filename=" + Quoted(fileName), "application/octet-stream");
    out.append(fileBytes).append("\r\n");
  }
  // The two trailing dashes mark the end of the body, which is written even without any parts.
  out.append("--").append(boundary).append("--\r\n");
  return out;
}

}  // namespace platform::net
