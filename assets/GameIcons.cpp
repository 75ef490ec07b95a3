/*
 * Describes the interface pictures as small stacks of coloured shapes and hands them to the shared
 * sprite library by name. A recipe is a list of layers, painted from first to last, each a
 * function of a point and a colour. The function is negative inside the shape and positive
 * outside, so std::min joins shapes, std::max keeps their overlap, a negated shape cuts a hole,
 * and fabs(d) - w turns an outline into a band 2w wide. Register walks the table of names and
 * recipes once per process.
 */
#include "assets/GameIcons.h"

#include "platform/base/Log.h"
#include "platform/render/Color32.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assets {
namespace {

using platform::render::Color32;
using platform::render::SpriteRecipe;
// Circle takes a centre and a radius, Rectangle a centre and half sizes, Triangle three corners.
// For example Rectangle(x, y, 8, 0, 16, 3.5f) spans x from -8 to 24 and y from -3.5 to 3.5.
constexpr auto Circle = &platform::render::SpriteShapes::Circle;
constexpr auto Rectangle = &platform::render::SpriteShapes::Rectangle;
constexpr auto Triangle = &platform::render::SpriteShapes::Triangle;

// Recipes measure from the picture's centre, x to the right and y up, so the edges lie at -kHalf
// and kHalf.
constexpr float kHalf = platform::render::SpriteLibrary::kSize * 0.5f;
constexpr Color32 kRing{30, 30, 40, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A power-up's disc: its colour inside a dark ring.
SpriteRecipe Disc(Color32 colour) {
  // The colour is painted over the dark disc and is 5 units smaller in radius, which leaves a ring
  // 5 wide showing.
  return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, kRing},
          {[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 6); }, colour}};
}

// A point turned by `angle` radians about the centre (the shape turns the other way).
std::pair<float, float> Turn(float x, float y, float angle) {
  // With angle 0.5 the point (cos 0.5, sin 0.5) lands on (1, 0), so a bar drawn along x appears
  // tilted 0.5 radians anticlockwise.
  const float c = std::cos(angle), s = std::sin(angle);
  return {x * c + y * s, -x * s + y * c};
}

// A bar with round ends along x, centred on the origin: half length `half`, radius `radius`.
float Capsule(std::pair<float, float> p, float half, float radius) {
  // The half length includes the round end. With half 17 and radius 7 the straight part stops at x
  // = 10; at (17, 0) along is 7 and the result 0, exactly on the edge.
  const float along = std::max(std::fabs(p.first) - half + radius, 0.0f);
  return std::hypot(along, p.second) - radius;
}

}  // namespace

void GameIcons::Register() {
  using Recipe = SpriteRecipe (*)();
  // The lambdas capture nothing, which is what lets them convert to plain function pointers.
  static const std::pair<const char*, Recipe> kIcons[] = {
      {"IconHoverboard", []() -> SpriteRecipe {  // a board seen from above, tilted, with a stripe
        auto layers = Disc({170, 80, 220, 255});
        layers.push_back({[](float x, float y) { return Capsule(Turn(x, y, 0.5f), 17, 7); }, kWhite});
        // The stripe has the disc's own colour and the same tilt as the board, so it looks like a
        // slot cut through it.
        layers.push_back({[](float x, float y) { return Capsule(Turn(x, y, 0.5f), 14, 1.8f); }, {170, 80, 220, 255}});
        return layers;
       }},
      {"IconSneaker", []() -> SpriteRecipe {  // a running shoe, toe to the right, with a wing at the heel
        auto layers = Disc({60, 200, 90, 255});
        layers.push_back({[](float x, float y) {
                            // The sole, the upper and the round toe overlap, so the union has no
                            // gaps: the sole reaches up to y = -8.5 and the upper down to -11.
                            return std::min({Rectangle(x, y, 1, -12, 19, 3.5f), Rectangle(x, y, -7, -3, 11, 8),
                                             Circle(x, y, 9, -7, 8)});
                          },
                          kWhite});
        layers.push_back({[](float x, float y) { return Triangle(x, y, -18, 2, -26, 12, -14, 9); }, kWhite});
        for (float lace : {-3.0f, 3.0f}) {
          // The loop variable is captured by value because the layer is called after the loop has
          // ended; the other loops here do the same.
          layers.push_back({[lace](float x, float y) { return Rectangle(x, y, lace, 1, 1.5f, 3.5f); }, {60, 200, 90, 255}});
        }
        return layers;
       }},
      {"IconMagnet", []() -> SpriteRecipe {  // a horseshoe magnet, open at the top, with grey poles
        auto layers = Disc({220, 50, 50, 255});
        layers.push_back({[](float x, float y) {
                            // The band runs from radius 7 to 17 about (0, 2), and y - 2 keeps its
                            // lower half. Its ends at y = 2 span x from 7 to 17 on either side,
                            // just where the two straight legs begin.
                            const float bow = std::max(std::fabs(Circle(x, y, 0, 2, 12)) - 5, y - 2);
                            return std::min({bow, Rectangle(x, y, -12, 9, 5, 7), Rectangle(x, y, 12, 9, 5, 7)});
                          },
                          kWhite});
        for (float pole : {-12.0f, 12.0f}) {
          layers.push_back({[pole](float x, float y) { return Rectangle(x, y, pole, 14, 5, 3); }, {70, 70, 80, 255}});
        }
        return layers;
       }},
      {"IconJetpack", []() -> SpriteRecipe {  // two tanks with flames under them
        auto layers = Disc({240, 140, 30, 255});
        for (float tank : {-7.0f, 7.0f}) {
          layers.push_back({[tank](float x, float y) {
                              // The cap is centred on the tank's top edge, 3 + 10 = 13, and has
                              // the tank's half width, so the sides run smoothly into the round
                              // end.
                              return std::min(Rectangle(x, y, tank, 3, 5, 10), Circle(x, y, tank, 13, 5));
                            },
                            kWhite});
          layers.push_back({[tank](float x, float y) {
                              // The flame starts at y = -8, one unit below the tank's bottom at
                              // -7, and narrows to a tip at -22.
                              return Triangle(x, y, tank - 4, -8, tank + 4, -8, tank, -22);
                            },
                            {255, 235, 90, 255}});
        }
        return layers;
       }},
      {"IconXPoint", []() -> SpriteRecipe {  // a five-pointed star: more points for every coin
        auto layers = Disc({250, 215, 40, 255});
        layers.push_back({[](float x, float y) {
                            const float angle = std::atan2(x, y);  // a point straight up
                            // 1.256637 is a fifth of a turn and 0.628319 half of that. The
                            // remainder is the signed angle to the nearest point of the star, so
                            // wedge runs from 0 on a point to 1 midway between two.
                            const float wedge = std::fabs(std::remainder(angle, 1.256637f)) / 0.628319f;
                            // The outline's radius falls from 20 on a point to 9 in a notch.
                            // Straight down is half a turn, 2.5 steps from the top, so wedge is 1
                            // there and the radius 9.
                            return std::hypot(x, y) - (9 + 11 * (1 - wedge));
                          },
                          kWhite});
        return layers;
       }},
      {"IconHoverbike", []() -> SpriteRecipe {  // a saddle on a long body over two hover pads
        auto layers = Disc({40, 200, 220, 255});
        layers.push_back({[](float x, float y) {
                            // Subtracting 2 from y raises the capsule by 2, since it is centred on
                            // the origin. The body then covers y from -3 to 7, and the saddle and
                            // the upright at the front both start inside it.
                            return std::min({Capsule({x, y - 2}, 17, 5), Rectangle(x, y, -4, 6, 7, 2.5f),
                                             Rectangle(x, y, 13, 7, 2, 7)});
                          },
                          kWhite});
        for (float pad : {-10.0f, 10.0f}) {
          layers.push_back({[pad](float x, float y) { return Rectangle(x, y, pad, -11, 6, 2.5f); }, {30, 40, 60, 255}});
        }
        return layers;
       }},
      {"Round", []() -> SpriteRecipe {  // a plain disc for timers that empty round the clock (tinted by its image)
        return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, kWhite}};
       }},
      {"Pause", []() -> SpriteRecipe {
        // An alpha of 200 lets some of the scene show through the disc; the bars on top are
        // opaque.
        return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, {20, 24, 40, 200}},
                {[](float x, float y) { return Rectangle(x, y, -8, 0, 4.5f, 15); }, kWhite},
                {[](float x, float y) { return Rectangle(x, y, 8, 0, 4.5f, 15); }, kWhite}};
       }},
      {"Arrow", []() -> SpriteRecipe { // points left; the guide turns it anticlockwise (180 right, 270 up, 90 down)
        // The head's base is at x = -2 and the shaft begins at -3; the overlap of one unit keeps
        // the two white layers joined.
        return {{[](float x, float y) { return Triangle(x, y, -30, 0, -2, 26, -2, -26); }, kWhite},
                {[](float x, float y) { return Rectangle(x, y, 13, 0, 16, 10); }, kWhite}};
       }},
      {"HeadStart", []() -> SpriteRecipe { // a rocket on an orange disc
        auto layers = Disc({240, 120, 30, 255});
        // The body ends at y = 12, where the nose's base has the same width, and the fins share
        // its sides at x = -7 and 7.
        layers.push_back({[](float x, float y) { return Rectangle(x, y, 0, -2, 7, 14); }, kWhite});
        layers.push_back({[](float x, float y) { return Triangle(x, y, 0, 22, -7, 12, 7, 12); }, kWhite});
        layers.push_back({[](float x, float y) { return Triangle(x, y, -7, -16, -14, -20, -7, -4); }, kWhite});
        layers.push_back({[](float x, float y) { return Triangle(x, y, 7, -16, 14, -20, 7, -4); }, kWhite});
        return layers;
       }},
      {"ScoreBooster", []() -> SpriteRecipe { // an upward double chevron on a yellow disc
        auto layers = Disc({250, 200, 40, 255});
        for (float y0 : {-10.0f, 6.0f}) {
          layers.push_back({[y0](float x, float y) {
                              // The second triangle is the first moved down by 8; cutting it away
                              // leaves a chevron 8 high. For y0 = -10 the middle covers y from -4
                              // to 4, and for y0 = 6 from 12 to 20.
                              return std::max(Triangle(x, y, 0, y0 + 14, -16, y0, 16, y0),
                                              -Triangle(x, y, 0, y0 + 6, -16, y0 - 8, 16, y0 - 8));
                            },
                            kWhite});
        }
        return layers;
       }},
      {"Lock", []() -> SpriteRecipe {
        // The shackle is a full ring. Its lower half needs no cutting, because the body, whose top
        // is at y = 6, the ring's centre, covers it in the same white.
        return {{[](float x, float y) { return std::fabs(Circle(x, y, 0, 6, 12)) - 4; }, kWhite},
                {[](float x, float y) { return Rectangle(x, y, 0, -8, 18, 14); }, kWhite},
                {[](float x, float y) { return Circle(x, y, 0, -6, 4); }, {40, 40, 50, 255}}};
       }},
      {"Avatar", []() -> SpriteRecipe { // the empty player picture: a head and shoulders
        return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, {90, 110, 150, 255}},
                {[](float x, float y) { return Circle(x, y, 0, 8, 11); }, {225, 230, 240, 255}},
                {[](float x, float y) { return std::max(Circle(x, y, 0, -26, 22), Circle(x, y, 0, 0, kHalf - 1)); },
                 {225, 230, 240, 255}}};
       }},
      {"Play", []() -> SpriteRecipe { // a triangle pointing right: go on
        return {{[](float x, float y) { return Triangle(x, y, -14, 20, -14, -20, 22, 0); }, kWhite}};
       }},
      {"Settings", []() -> SpriteRecipe { // a cog: a toothed ring round a hole
        return {{[](float x, float y) {
                   const float angle = std::atan2(y, x);
                   // The cosine peaks eight times a turn, giving eight teeth: at angle 0 it is 1
                   // and the radius 25, at 22.5 degrees it is -1 and the radius 19. A threshold
                   // above 0 makes the teeth narrower than the gaps.
                   const float tooth = std::cos(angle * 8) > 0.3f ? 25.0f : 19.0f;
                   return std::max(std::hypot(x, y) - tooth, -Circle(x, y, 0, 0, 8));
                 },
                 kWhite}};
       }},
      {"Record", []() -> SpriteRecipe { // a filled dot in a ring
        // The ring lies between kHalf - 8 and kHalf - 2, so the dot of radius kHalf - 14 keeps 6
        // units clear of it. Stop uses the same ring.
        return {{[](float x, float y) { return std::fabs(Circle(x, y, 0, 0, kHalf - 5)) - 3; }, kWhite},
                {[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 14); }, kWhite}};
       }},
      {"Stop", []() -> SpriteRecipe { // a square in a ring
        return {{[](float x, float y) { return std::fabs(Circle(x, y, 0, 0, kHalf - 5)) - 3; }, kWhite},
                {[](float x, float y) { return Rectangle(x, y, 0, 0, 11, 11); }, kWhite}};
       }},
      {"Close", []() -> SpriteRecipe { // a cross on a dark disc
        auto bar = [](float x, float y, float turn) {
          const float c = std::cos(turn), s = std::sin(turn);
          // This turns the opposite way to Turn, which makes no difference here: the bars are used
          // as a pair, an eighth of a turn to either side.
          return Rectangle(x * c - y * s, x * s + y * c, 0, 0, 18, 4.5f);
        };
        return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 1); }, {20, 24, 40, 220}},
                {[bar](float x, float y) { return bar(x, y, 0.785398f); }, kWhite},
                {[bar](float x, float y) { return bar(x, y, -0.785398f); }, kWhite}};
       }},
      {"Key", []() -> SpriteRecipe { // a golden key lying flat, bow on the left
        const Color32 gold{250, 200, 40, 255};
        // The bow's band lies 6.5 to 13.5 from its centre, so on the right it covers x from -9.5
        // to -2.5. The shaft begins at -8, inside the band, and does not poke into the hole.
        return {{[](float x, float y) { return std::fabs(Circle(x, y, -16, 0, 10)) - 3.5f; }, gold},
                {[](float x, float y) { return Rectangle(x, y, 8, 0, 16, 3.5f); }, gold},
                {[](float x, float y) { return Rectangle(x, y, 16, -7, 2.5f, 5); }, gold},
                {[](float x, float y) { return Rectangle(x, y, 23, -6, 2.5f, 4); }, gold}};
       }},
      {"IconCoin", []() -> SpriteRecipe { // a gold coin with a paler face
        return {{[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 4); }, {230, 170, 30, 255}},
                {[](float x, float y) { return Circle(x, y, 0, 0, kHalf - 12); }, {255, 220, 90, 255}}};
       }},
      // The mission items' pictures, in the dialog and in the run's panel.
      {"IconStar", []() -> SpriteRecipe {
        return {{[](float x, float y) {
                   // Starts larger than any distance in the picture, so the first triangle
                   // replaces it.
                   float inside = 1e9f;  // five points: the union of five thin triangles and a hub
                   for (int i = 0; i < 5; ++i) {
                     const float a = 1.5708f + 1.25664f * static_cast<float>(i), c = std::cos(a), s = std::sin(a);
                     // The tip is 28 out in direction a and the base runs 9 to either side across
                     // the centre. For i = 0, straight up, the corners are about (0, 28), (-9, 0)
                     // and (9, 0). The hub then fills the corners between the bases.
                     inside = std::min(inside, Triangle(x, y, 28 * c, 28 * s, -9 * s, 9 * c, 9 * s, -9 * c));
                   }
                   return std::min(inside, Circle(x, y, 0, 0, 11));
                 },
                 {255, 210, 30, 255}}};
       }},
      {"IconHeart", []() -> SpriteRecipe {
        return {{[](float x, float y) {
                   // Two round lobes sit over a triangle pointing down; its top edge at y = 2
                   // passes through both, so the three parts join.
                   return std::min({Circle(x, y, -10, 8, 13), Circle(x, y, 10, 8, 13), Triangle(x, y, -22, 2, 22, 2, 0, -26)});
                 },
                 {235, 30, 65, 255}}};
       }},
      {"IconGem", []() -> SpriteRecipe {
        return {{[](float x, float y) { return std::min(Triangle(x, y, -26, 6, 26, 6, 0, -26), Rectangle(x, y, 0, 12, 18, 7)); },
                 {60, 165, 255, 255}},
                {[](float x, float y) { return Triangle(x, y, -8, 6, 8, 6, 0, -14); }, {170, 220, 255, 255}}};
       }},
      {"IconCup", []() -> SpriteRecipe {
        const Color32 gold{250, 185, 40, 255};
        // The rectangle squares off the circle's upper part at the same width of 18, leaving a
        // bowl that is round only below.
        return {{[](float x, float y) { return std::min(Circle(x, y, 0, 8, 18), Rectangle(x, y, 0, 16, 18, 10)); }, gold},
                {[](float x, float y) { return std::fabs(Circle(x, y, -18, 12, 8)) - 2.5f; }, gold},
                {[](float x, float y) { return std::fabs(Circle(x, y, 18, 12, 8)) - 2.5f; }, gold},
                {[](float x, float y) { return Rectangle(x, y, 0, -14, 4, 8); }, gold},
                {[](float x, float y) { return Rectangle(x, y, 0, -24, 14, 4); }, {190, 120, 30, 255}}};
       }},
  };
  static bool registered = false;
  if (registered) return;
  // Set before the loop, so a second call returns at once instead of offering the same names again
  // and logging them as taken.
  registered = true;
  platform::render::SpriteLibrary& library = platform::render::SpriteLibrary::Shared();
  for (const auto& [name, recipe] : kIcons) {
    // A refused name is logged and the loop goes on, so one clash does not keep the later pictures
    // out.
    if (!library.Register(name, recipe)) platform::base::LogF(platform::base::LogLevel::Error, "the picture '%s' is taken", name);
  }
}
}  // namespace assets
