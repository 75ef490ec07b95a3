/*
 * Draws named pictures in software and hands out shared sprites. Recipes and finished sprites sit
 * in two separate lists: Register only stores the recipe, and Find searches the finished list
 * before it runs a recipe, paints the result and stores it. A recipe must therefore be registered
 * before the first Find that needs it.
 */
#include "platform/render/SpriteLibrary.h"

#include "platform/render/Color32.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <utility>

namespace platform::render {
namespace {

constexpr float kHalf = SpriteLibrary::kSize * 0.5f;

// Each texel takes the layers that cover it, later layers over earlier ones; edges are smoothed over one texel.
std::shared_ptr<Sprite> Paint(const std::string& name, const SpriteRecipe& layers) {
  constexpr int n = SpriteLibrary::kSize;
  std::vector<Color32> pixels(static_cast<size_t>(n * n), Color32{0, 0, 0, 0});
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      // Shapes are sampled at texel centres relative to the middle of the square: with 64 texels,
      // px 0 gives -31.5 and px 63 gives 31.5.
      const float x = static_cast<float>(px) + 0.5f - kHalf, y = static_cast<float>(py) + 0.5f - kHalf;
      Color32& out = pixels[static_cast<size_t>(py * n + px)];
      for (const SpriteLayer& layer : layers) {  // later layers cover earlier ones
        // Cover falls from 1 at distance -0.5 to 0 at 0.5, so a texel centred exactly on the
        // outline gets half.
        const float cover = std::clamp(0.5f - layer.shape(x, y), 0.0f, 1.0f);
        if (cover <= 0) continue;
        // "Over" with straight alpha, so that edges on a clear background keep their own colour.
        const float a = cover * layer.colour.a / 255.0f, under = out.a / 255.0f;
        // Half cover of opaque white on a clear texel gives a = 0.5 and total = 0.5; dividing by
        // total keeps the colour at 255 while alpha becomes 128.
        const float total = a + under * (1 - a);
        auto mix = [&](std::uint8_t below, std::uint8_t over) {
          return static_cast<std::uint8_t>(std::clamp((over * a + below * under * (1 - a)) / total + 0.5f, 0.0f, 255.0f));
        };
        out = {mix(out.r, layer.colour.r), mix(out.g, layer.colour.g), mix(out.b, layer.colour.b),
               static_cast<std::uint8_t>(total * 255.0f + 0.5f)};
      }
    }
  }
  auto texture = std::make_shared<Texture2D>(n, n);
  texture->SetPixels32(pixels);
  texture->name = name;
  auto sprite = Sprite::Create(std::move(texture));
  sprite->name = name;
  return sprite;
}

}  // namespace

SpriteLibrary& SpriteLibrary::Shared() {
  static SpriteLibrary library;
  return library;
}

bool SpriteLibrary::Register(const std::string& name, Recipe recipe) {
  if (name.empty() || !recipe) return false;
  for (const auto& [known, unused] : recipes) {
    if (known == name) return false;
  }
  recipes.emplace_back(name, std::move(recipe));
  return true;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [known, recipe] : recipes) names.push_back(known);
  return names;
}

std::shared_ptr<Sprite> SpriteLibrary::Find(const std::string& name) {
  for (const auto& [known, sprite] : made) {
    if (known == name) return sprite;
  }
  for (const auto& [known, recipe] : recipes) {
    if (known != name) continue;
    auto sprite = Paint(name, recipe());
    // Keeping the sprite here makes later calls return the same pointer without running the recipe
    // again.
    made.emplace_back(name, sprite);
    return sprite;
  }
  return nullptr;
}

}  // namespace platform::render
