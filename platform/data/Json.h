#pragma once
// The engine's JSON reader: nlohmann-json behind a parse that never throws.

#include "platform/base/CheckedNumber.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::data {

using Json = nlohmann::json;

constexpr std::size_t kDefaultJsonLimit = 8u << 20;  // outside input larger than this is refused
constexpr int kJsonDepthLimit = 256;  // lists and objects nested deeper than this are refused

// Parses `text`; nullopt (and `error` filled when given) for malformed, invalid UTF-8, oversized or
// too deeply nested input (copying and comparing values recurse, so depth is bounded at the door).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              std::size_t maxBytes = kDefaultJsonLimit);

// Reads and parses a whole file; nullopt with `error` naming the file on any failure.
std::optional<Json> ReadJsonFile(const std::string& path, std::string* error = nullptr,
                                 std::size_t maxBytes = kDefaultJsonLimit);

// The overloads for a double (platform/base) and for a JSON value are one set, named data::CheckedToInt.
using base::CheckedToInt;

// A whole number that fits `Int` (an integer, or a float with no fraction); nullopt for anything else.
template <std::integral Int>
std::optional<Int> CheckedToInt(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (!std::in_range<Int>(v)) return std::nullopt;
    return static_cast<Int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (!std::in_range<Int>(v)) return std::nullopt;
    return static_cast<Int>(v);
  }
  if (!value.is_number_float()) return std::nullopt;
  const double d = value.get<double>();
  if (d != std::trunc(d)) return std::nullopt;
  return CheckedToInt<Int>(d);
}

}  // namespace platform::data
