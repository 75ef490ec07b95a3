/*
 * Takes a picture from address to sprite in three steps. Start checks the address and sends the
 * request, Decode turns the finished reply into a texture, and ShownSprite cuts out the part to
 * show. Between the first two the caller keeps calling Poll. Each step answers nullptr on failure;
 * ShownSprite accepts that, but Decode needs a real request.
 */
#include "core/AvatarLoader.h"

#include "platform/data/Png.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetAddress.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <algorithm>

namespace core {
bool AvatarLoader::ServiceIsLocal(const std::string& serviceAddress) {
  const auto host = platform::net::NetAddress::HttpHost(serviceAddress);
  // An address without a readable host, or a host that IsLocalHost gives no answer for, counts as
  // not local.
  return host && platform::net::NetAddress::IsLocalHost(*host).value_or(false);
}

bool AvatarLoader::AddressAllowed(const std::string& url, const std::string& serviceAddress) {
  const auto host = platform::net::NetAddress::HttpHost(url);
  if (!host) return false;
  return ServiceIsLocal(serviceAddress) || !platform::net::NetAddress::IsLocalHost(*host).value_or(false);
}

std::shared_ptr<platform::net::HttpRequest> AvatarLoader::Start(const std::string& url, const std::string& serviceAddress) {
  if (!AddressAllowed(url, serviceAddress)) return nullptr;
  platform::net::HttpLimits limits = http.Limits();
  // A negative maxBytes becomes 0; cast directly, it would turn into a huge limit.
  limits.maxReplyBytes = static_cast<size_t>(std::max(0, maxBytes));
  limits.refuseLocalAddresses = !ServiceIsLocal(serviceAddress);
  http.SetLimits(limits);
  return http.Get(url);
}

std::shared_ptr<platform::render::Texture2D> AvatarLoader::Decode(const platform::net::HttpRequest& reply) {
  if (!reply.IsDone() || reply.HasError()) return nullptr;
  platform::data::JpegLimits limits;
  limits.maxWidth = limits.maxHeight = maxSide;
  // Both factors are widened before multiplying, so a large maxSide does not overflow int.
  limits.maxPixels = static_cast<size_t>(std::max(0, maxSide)) * static_cast<size_t>(std::max(0, maxSide));
  limits.maxInputBytes = static_cast<size_t>(std::max(0, maxBytes));
  auto picture = std::make_shared<platform::render::Texture2D>();
  const auto bytes = reply.Bytes();
  // The format is chosen from the bytes themselves; whatever is not PNG goes to the JPEG decoder.
  const bool loaded = platform::data::Png::IsPng(bytes) ? picture->LoadPng(bytes, limits) : picture->LoadJpg(jpeg, bytes, limits);
  return loaded ? picture : nullptr;
}

std::shared_ptr<platform::render::Sprite> AvatarLoader::ShownSprite(std::shared_ptr<platform::render::Texture2D> picture) {
  if (!picture) return nullptr;
  const float side = static_cast<float>(kShownSide);
  // A 300x100 picture shows an area of 128x100.
  const platform::render::Rect area{0, 0, std::min(side, static_cast<float>(picture->Width())),
                          std::min(side, static_cast<float>(picture->Height()))};
  // The name is built first because the move below empties `picture`.
  const std::string name = "Avatar " + std::to_string(picture->Width()) + "x" + std::to_string(picture->Height());
  auto sprite = platform::render::Sprite::Create(std::move(picture), area, {0, 0});
  sprite->name = name;
  return sprite;
}
}  // namespace core
