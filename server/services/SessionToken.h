#pragma once
// The secrets of the social service: session tokens and invite codes drawn from the system's random
// source, and the SHA-256 digests under which tokens and device identifiers are stored, so that a
// copy of the database logs nobody in.

#include <string>
#include <string_view>

namespace server::services {

class SessionToken {
 public:
  static std::string NewToken();       // 64 hex digits (256 random bits)
  static std::string NewUserId();      // 16 decimal digits, never starting with 0
  static std::string NewInviteCode();  // 8 letters and digits without look-alikes (0/O, 1/I/L)
  static std::string Digest(std::string_view text);  // SHA-256 as 64 lower-case hex digits
  // An invite code as a player may type it: upper-cased, spaces and dashes dropped; "" when it cannot be one.
  static std::string NormaliseInviteCode(std::string_view text);
};

}  // namespace server::services
