#pragma once
// UTF-8 as the shaper takes it: any byte string in, valid UTF-8 and its characters out. Invalid bytes
// become U+FFFD (one per maximal ill-formed subsequence), so a corrupt text shows a replacement mark
// instead of crashing or vanishing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

constexpr char32_t kReplacementChar = 0xFFFD;

struct Utf8Append {                     // what AppendUtf8Checked did
  bool replaced = false;                // some bytes were not valid UTF-8
  bool truncated = false;               // the text was cut at `maxBytes`
};

// Appends `in` to `out` as valid UTF-8, never letting `out` pass `maxBytes` (it is cut before the first
// character that does not fit). Every character appended goes to `chars` with its byte offset in `out`
// in `offsets`.
void AppendUtf8Checked(std::string_view in, std::size_t maxBytes, std::string& out, std::vector<std::uint32_t>& chars,
                       std::vector<std::uint32_t>& offsets, Utf8Append& result);

// Encodes one character (a surrogate or a value past U+10FFFF becomes U+FFFD); returns the byte count.
int EncodeUtf8(char32_t c, char* out4);

}  // namespace platform::text
