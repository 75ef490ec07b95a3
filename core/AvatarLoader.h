#pragma once
// The players' pictures that outside data names (the leaderboard lists' lines, the rival of a run):
// one loader for all of them, so every picture meets the same rules. A picture is fetched with a
// plain GET of at most maxBytes, decoded by the PNG or JPEG library (at most maxSide pixels a side)
// and shown as its lower-left square of at most 128 pixels. The address must be http or https; a
// picture on the player's own machine or local network (loopback, private, link-local, also when a
// name resolves there or a redirect goes there) is refused unless the service that named it is
// itself local, as a test or LAN service is. Anything refused or unreadable leaves the placeholder.

#include "platform/data/Jpeg.h"
#include "platform/net/HttpClient.h"

#include <memory>
#include <string>

namespace platform::render {
class Sprite;
class Texture2D;
}  // namespace platform::render
namespace platform::net {
class HttpRequest;
}  // namespace platform::net

namespace core {
class AvatarLoader {
 public:
  AvatarLoader() = default;
  AvatarLoader(const AvatarLoader& other) : maxBytes(other.maxBytes), maxSide(other.maxSide) {}  // the limits, no request
  AvatarLoader& operator=(const AvatarLoader&) = delete;

  static constexpr int kShownSide = 128;  // the lower-left square of a picture that is shown

  // Whether `url` may be fetched for a service at `serviceAddress`: a well-formed http(s) address,
  // and not a local IP literal or "localhost" unless the service's own host is local. Names that
  // resolve to a local address are refused later, when the connection is made.
  static bool AddressAllowed(const std::string& url, const std::string& serviceAddress);
  // The service's own host is loopback or private (an IP literal, or "localhost").
  static bool ServiceIsLocal(const std::string& serviceAddress);

  // Starts a GET of `url`; nullptr when the address is refused (nothing is sent).
  std::shared_ptr<platform::net::HttpRequest> Start(const std::string& url, const std::string& serviceAddress);
  // The picture of a finished request; nullptr for an error, a refused or an unreadable reply.
  std::shared_ptr<platform::render::Texture2D> Decode(const platform::net::HttpRequest& reply);
  // The sprite a picture element shows: the lower-left square (pivot at the lower-left corner),
  // named "Avatar WxH" after the whole picture for the dumps.
  static std::shared_ptr<platform::render::Sprite> ShownSprite(std::shared_ptr<platform::render::Texture2D> picture);
  void Poll() { http.Poll(); }  // once per frame while a picture may be on its way

  int maxBytes = 256 * 1024;  // a larger reply (or encoded picture) is refused
  int maxSide = 1024;         // a wider or taller picture is refused before its pixels are taken

 private:
  platform::net::HttpClient http;
  platform::data::Jpeg jpeg;
};
}  // namespace core
