#include "platform/render/SpriteLibrary.h"

#include "platform/render/Color32.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace engine {
namespace {

constexpr float kHalf = SpriteLibrary::kSize * 0.5f;
constexpr Color32 kRing{30, 30, 40, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A picture is a coverage function over the square (-1..1 on both axes, y up) and a colour for each
// covered point; edges are smoothed over one texel.
using Shape = std::function<float(float x, float y)>;  // signed distance in texels: < 0 inside

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Rectangle(float x, float y, float cx, float cy, float hw, float hh) {
  const float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
// Inside the triangle (a, b, c) given in clockwise or anticlockwise order.
float Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto edge = [&](float px, float py, float qx, float qy) {
    const float ex = qx - px, ey = qy - py, len = std::hypot(ex, ey);
    return ((x - px) * ey - (y - py) * ex) / len;
  };
  const float e1 = edge(ax, ay, bx, by), e2 = edge(bx, by, cx, cy), e3 = edge(cx, cy, ax, ay);
  const bool clockwise = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) < 0;
  return clockwise ? std::max({-e1, -e2, -e3}) : std::max({e1, e2, e3});
}

struct Layer {
  Shape shape;
  Color32 colour;
};

std::shared_ptr<Sprite> Paint(const std::string& name, const std::vector<Layer>& layers) {
  constexpr int n = SpriteLibrary::kSize;
  std::vector<Color32> pixels(static_cast<size_t>(n * n), Color32{0, 0, 0, 0});
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      const float x = static_cast<float>(px) + 0.5f - kHalf, y = static_cast<float>(py) + 0.5f - kHalf;
      Color32& out = pixels[static_cast<size_t>(py * n + px)];
      for (const Layer& layer : layers) {  // later layers cover earlier ones
        const float cover = std::clamp(0.5f - layer.shape(x, y), 0.0f, 1.0f);
        if (cover <= 0) continue;
        // "Over" with straight alpha, so that edges on a clear background keep their own colour.
        const float a = cover * layer.colour.a / 255.0f, under = out.a / 255.0f;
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

// A power-up's disc: its colour inside a dark ring.
std::vector<Layer> Disc(Color32 colour) {
  return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, kRing},
          {[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 6); }, colour}};
}

std::vector<Layer> Recipe(const std::string& name) {
  if (name == "IconHoverboard") return Disc({170, 80, 220, 255});
  if (name == "IconSneaker") return Disc({60, 200, 90, 255});
  if (name == "IconMagnet") return Disc({220, 50, 50, 255});
  if (name == "IconJetpack") return Disc({240, 140, 30, 255});
  if (name == "IconXPoint") return Disc({250, 215, 40, 255});
  if (name == "IconHoverbike") return Disc({40, 200, 220, 255});
  if (name == "Pause") {
    return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, {20, 24, 40, 200}},
            {[](float x, float y) { return Rectangle(x, y, -8, 0, 4.5f, 15); }, kWhite},
            {[](float x, float y) { return Rectangle(x, y, 8, 0, 4.5f, 15); }, kWhite}};
  }
  if (name == "Arrow") {  // points left; the guide turns it anticlockwise (180 right, 270 up, 90 down)
    return {{[](float x, float y) { return Triangle(x, y, -30, 0, -2, 26, -2, -26); }, kWhite},
            {[](float x, float y) { return Rectangle(x, y, 13, 0, 16, 10); }, kWhite}};
  }
  if (name == "HeadStart") {  // a rocket on an orange disc
    auto layers = Disc({240, 120, 30, 255});
    layers.push_back({[](float x, float y) { return Rectangle(x, y, 0, -2, 7, 14); }, kWhite});
    layers.push_back({[](float x, float y) { return Triangle(x, y, 0, 22, -7, 12, 7, 12); }, kWhite});
    layers.push_back({[](float x, float y) { return Triangle(x, y, -7, -16, -14, -20, -7, -4); }, kWhite});
    layers.push_back({[](float x, float y) { return Triangle(x, y, 7, -16, 14, -20, 7, -4); }, kWhite});
    return layers;
  }
  if (name == "ScoreBooster") {  // an upward double chevron on a yellow disc
    auto layers = Disc({250, 200, 40, 255});
    for (float y0 : {-10.0f, 6.0f}) {
      layers.push_back({[y0](float x, float y) {
                          return std::max(Triangle(x, y, 0, y0 + 14, -16, y0, 16, y0),
                                          -Triangle(x, y, 0, y0 + 6, -16, y0 - 8, 16, y0 - 8));
                        },
                        kWhite});
    }
    return layers;
  }
  if (name == "Play") {  // a triangle pointing right: go on
    return {{[](float x, float y) { return Triangle(x, y, -14, 20, -14, -20, 22, 0); }, kWhite}};
  }
  if (name == "Key") {  // a golden key lying flat, bow on the left
    const Color32 gold{250, 200, 40, 255};
    return {{[](float x, float y) { return std::fabs(Circle(x, y, -16, 0, 10)) - 3.5f; }, gold},
            {[](float x, float y) { return Rectangle(x, y, 8, 0, 16, 3.5f); }, gold},
            {[](float x, float y) { return Rectangle(x, y, 16, -7, 2.5f, 5); }, gold},
            {[](float x, float y) { return Rectangle(x, y, 23, -6, 2.5f, 4); }, gold}};
  }
  if (name == "Lock") {
    return {{[](float x, float y) { return std::fabs(Circle(x, y, 0, 6, 12)) - 4; }, kWhite},
            {[](float x, float y) { return Rectangle(x, y, 0, -8, 18, 14); }, kWhite},
            {[](float x, float y) { return Circle(x, y, 0, -6, 4); }, {40, 40, 50, 255}}};
  }
  if (name == "Settings") {  // a cog: a toothed ring round a hole
    return {{[](float x, float y) {
               const float angle = std::atan2(y, x);
               const float tooth = std::cos(angle * 8) > 0.3f ? 25.0f : 19.0f;
               return std::max(std::hypot(x, y) - tooth, -Circle(x, y, 0, 0, 8));
             },
             kWhite}};
  }
  if (name == "Record") {  // a filled dot in a ring
    return {{[](float x, float y) { return std::fabs(Circle(x, y, 0, 0, kHalf - 5)) - 3; }, kWhite},
            {[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 14); }, kWhite}};
  }
  if (name == "Stop") {  // a square in a ring
    return {{[](float x, float y) { return std::fabs(Circle(x, y, 0, 0, kHalf - 5)) - 3; }, kWhite},
            {[](float x, float y) { return Rectangle(x, y, 0, 0, 11, 11); }, kWhite}};
  }
  if (name == "Close") {  // a cross on a dark disc
    auto bar = [](float x, float y, float turn) {
      const float c = std::cos(turn), s = std::sin(turn);
      return Rectangle(x * c - y * s, x * s + y * c, 0, 0, 18, 4.5f);
    };
    return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, {20, 24, 40, 220}},
            {[bar](float x, float y) { return bar(x, y, 0.785398f); }, kWhite},
            {[bar](float x, float y) { return bar(x, y, -0.785398f); }, kWhite}};
  }
  if (name == "Avatar") {  // the empty player picture: a head and shoulders
    return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, {90, 110, 150, 255}},
            {[](float x, float y) { return Circle(x, y, 0, 8, 11); }, {225, 230, 240, 255}},
            {[](float x, float y) { return std::max(Circle(x, y, 0, -26, 22), Circle(x, y, 0, 0, kHalf - 1)); },
             {225, 230, 240, 255}}};
  }
  return {};
}

}  // namespace

SpriteLibrary& SpriteLibrary::Shared() {
  static SpriteLibrary library;
  return library;
}

std::vector<std::string> SpriteLibrary::Names() {
  return {"IconHoverboard", "IconSneaker", "IconMagnet", "IconJetpack", "IconXPoint", "IconHoverbike",
          "Pause",          "Arrow",       "HeadStart",  "ScoreBooster", "Lock",      "Avatar",
          "Play",           "Settings",    "Record",     "Stop",         "Close",     "Key"};
}

std::shared_ptr<Sprite> SpriteLibrary::Find(const std::string& name) {
  for (const auto& [known, sprite] : made) {
    if (known == name) return sprite;
  }
  const std::vector<Layer> recipe = Recipe(name);
  if (recipe.empty()) return nullptr;
  auto sprite = Paint(name, recipe);
  made.emplace_back(name, sprite);
  return sprite;
}

}  // namespace engine
