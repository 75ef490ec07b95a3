#pragma once
// Players' pictures as the social service keeps them: an upload (PNG or JPEG) is decoded within
// limits, cut to a centred square and scaled down to at most 128 x 128, then stored as a JPEG of its
// own making, so nothing of the uploaded file but its pixels is ever served again.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server::services {

class SocialPicture {
 public:
  static constexpr int kSide = 128;                         // stored pictures are at most this square
  static constexpr int kMaxUploadSide = 2048;               // wider or taller uploads are refused unread
  static constexpr std::size_t kMaxUploadBytes = 1u << 20;  // larger uploads are refused

  // The stored JPEG of an upload; nullopt with `error` for anything that is not a PNG or JPEG within the limits.
  static std::optional<std::string> FromUpload(std::string_view bytes, std::string& error);

  // The picture of an account without one: a figure on a colour drawn from the account's id.
  static std::string Default(std::string_view userId);
};

}  // namespace server::services
