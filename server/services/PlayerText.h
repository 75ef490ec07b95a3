#pragma once
// Cleaning of the texts a player chooses (name, picture address, country) before they are stored or sent.
// The game splits list replies at ";" and line feeds, so neither may ever come from a player's text.

#include <string>
#include <string_view>

namespace server::services {

class PlayerText {
 public:
  // True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
  static bool IsValidUtf8(std::string_view text);

  // True when `text` holds a control character: U+0000-U+001F, U+007F-U+009F, U+2028 or U+2029.
  static bool HasControl(std::string_view text);

  // Name or country: ";" becomes ",", every control character becomes a space, runs of spaces become
  // one and the ends are trimmed; each byte of a malformed sequence becomes U+FFFD.
  static std::string CleanLabel(std::string_view text);

  // Picture address: "" stays "Null"; ";", spaces, control characters and the bytes of malformed
  // sequences are percent-encoded byte by byte (so the address still means the same); an address that does not
  // start with "http://" or "https://" becomes "Null".
  static std::string CleanAvatar(std::string_view text);
};

}  // namespace server::services
