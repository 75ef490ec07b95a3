#pragma once
// The engine's JSON reader: nlohmann-json behind a parse that never throws.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::json;

constexpr std::size_t kDefaultJsonLimit = 8u << 20;  // outside input larger than this is refused

// Parses `text`; nullopt (and `error` filled when given) for malformed, invalid UTF-8 or oversized input.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              std::size_t maxBytes = kDefaultJsonLimit);

// Reads and parses a whole file; nullopt with `error` naming the file on any failure.
std::optional<Json> ReadJsonFile(const std::string& path, std::string* error = nullptr,
                                 std::size_t maxBytes = kDefaultJsonLimit);

}  // namespace platform
