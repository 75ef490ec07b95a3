// A form body as the web service decodes it, and the cleaning of the texts a player chooses: a
// cleaned name or picture address made from valid UTF-8 never holds the list separators ";" or a
// line break, nor a control character. (Any bytes at all go through the whole service in
// ServiceRequestFuzzer.)
#include "server/services/FormFields.h"
#include "server/services/PlayerText.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {
void CheckClean(const std::string& cleaned, const char* what, std::string_view from) {
  if (!server::services::PlayerText::IsValidUtf8(from)) return;
  if (cleaned.find_first_of(";\n\r") != std::string::npos || !server::services::PlayerText::IsValidUtf8(cleaned) ||
      server::services::PlayerText::HasControl(cleaned)) {
    std::string shown;
    for (unsigned char c : from) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
    std::fprintf(stderr, "a cleaned %s lets a separator or control through: %s\n", what, shown.c_str());
    std::abort();
  }
}
}  // namespace
}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto form = server::services::FormFields::Parse(body, 8);
  if (form) {
    for (const char* name : {"name", "avatar", "country", "table"}) {
      if (const std::string* value = form->Find(name)) {
        fuzz::CheckClean(server::services::PlayerText::CleanLabel(*value), "label", *value);
        fuzz::CheckClean(server::services::PlayerText::CleanAvatar(*value), "picture address", *value);
      }
    }
  }
  fuzz::CheckClean(server::services::PlayerText::CleanLabel(body), "label", body);
  fuzz::CheckClean(server::services::PlayerText::CleanAvatar(body), "picture address", body);
  return 0;
}
