/*
 * Rasterises a JSON flag description into an opaque RGBA picture. Paint checks the sizes, then
 * parses every shape into a colour, an outline and a bounding box before any drawing starts, so
 * one malformed shape fails the whole flag. The shapes are then stamped in list order onto a
 * sample grid twice as fine as the picture, and each pixel becomes the average of its four
 * samples. Coordinates stay in grid units with y growing downwards until the sampling loop
 * converts them.
 */
#include "meta/FlagPainter.h"

#include "platform/base/CheckedNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace meta {
namespace {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

using Rgb = std::array<std::uint8_t, 3>;

// One shape reduced to what the sampler needs: a polygon, or a circle when `polygon` is empty.
struct Shape {
  Rgb color{};
  std::vector<Point> polygon;
  Point centre;
  double radius = 0.0;
  Point low, high;  // bounding box: the samples a shape can cover
};

// Accepts exactly "#" and six hex digits of either case: "#ff8000" gives 255, 128, 0, the middle
// channel being 8 * 16 + 0. A bad digit can leave out partly written, so its value counts only
// when this returns true.
bool ParseColor(const platform::data::Json& value, Rgb* out) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    int channel = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = text[1 + i * 2 + j];
      int digit = 0;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      channel = channel * 16 + digit;
    }
    (*out)[i] = static_cast<std::uint8_t>(channel);
  }
  return true;
}

// Reads an array of exactly `count` numbers.
bool ParseNumbers(const platform::data::Json& value, std::size_t count, double* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<double>();
  }
  return true;
}

// Walks ten corners 36 degrees apart, outer and inner in turn. The angle starts at the top and
// runs clockwise, hence sine for x and a subtracted cosine for y. Radius 10 around (0, 0) without
// rotation starts at (0, -10), and the next, inner corner is about (2.25, -3.09).
std::vector<Point> StarPolygon(Point centre, double radius, double rotationDegrees) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kInnerRatio = 0.381966;  // the inner corners of a regular five-pointed star
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    const double r = (i % 2 == 0) ? radius : radius * kInnerRatio;
    const double angle = (rotationDegrees + i * 36.0) * kPi / 180.0;
    points.push_back({centre.x + r * std::sin(angle), centre.y - r * std::cos(angle)});
  }
  return points;
}

// Needs the geometry filled in first, because an empty polygon is taken for a circle.
void SetBounds(Shape* shape) {
  if (shape->polygon.empty()) {
    shape->low = {shape->centre.x - shape->radius, shape->centre.y - shape->radius};
    shape->high = {shape->centre.x + shape->radius, shape->centre.y + shape->radius};
    return;
  }
  // Starting from the first corner rather than from zero keeps the origin out of the box of a
  // shape that lies away from it.
  shape->low = shape->high = shape->polygon[0];
  for (const Point& p : shape->polygon) {
    shape->low = {std::min(shape->low.x, p.x), std::min(shape->low.y, p.y)};
    shape->high = {std::max(shape->high.x, p.x), std::max(shape->high.y, p.y)};
  }
}

bool Contains(const Shape& shape, Point p) {
  if (shape.polygon.empty()) {
    const double dx = p.x - shape.centre.x;
    const double dy = p.y - shape.centre.y;
    return dx * dx + dy * dy <= shape.radius * shape.radius;
  }
  bool inside = false;  // even-odd rule
  const std::vector<Point>& poly = shape.polygon;
  // Starting j at the last corner includes the edge that closes the outline.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // An edge counts only when its ends lie on different sides of p.y, so horizontal edges are
    // skipped and the division has no zero divisor. The strict comparison on both ends also keeps
    // a corner shared by two edges from being counted twice where the outline passes through it.
    // In a square from 0 to 2, the point (1, 1) has only the right edge beyond it: one flip,
    // inside.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

bool ParseShape(const platform::data::Json& value, Shape* shape, std::string* problem) {
  if (!value.is_object() || !ParseColor(value.value("color", platform::data::Json()), &shape->color)) {
    *problem = "a shape without a colour \"#rrggbb\"";
    return false;
  }
  double n[4] = {};
  // The kinds are tried in the order rect, circle, star, polygon, so a shape naming several is
  // drawn as the first of them.
  if (value.contains("rect")) {
    if (!ParseNumbers(value["rect"], 4, n) || n[2] < 0 || n[3] < 0) {
      *problem = "\"rect\" needs [x, y, width, height]";
      return false;
    }
    // The corners go round the outline in order; listing them row by row would make the edges
    // cross.
    shape->polygon = {{n[0], n[1]}, {n[0] + n[2], n[1]}, {n[0] + n[2], n[1] + n[3]}, {n[0], n[1] + n[3]}};
  } else if (value.contains("circle")) {
    if (!ParseNumbers(value["circle"], 3, n) || n[2] < 0) {
      *problem = "\"circle\" needs [cx, cy, radius]";
      return false;
    }
    shape->centre = {n[0], n[1]};
    shape->radius = n[2];
  } else if (value.contains("star")) {
    const platform::data::Json rotation = value.value("rotation", platform::data::Json(0.0));
    if (!ParseNumbers(value["star"], 3, n) || n[2] < 0 || !rotation.is_number()) {
      *problem = "\"star\" needs [cx, cy, radius] and a numeric rotation";
      return false;
    }
    shape->polygon = StarPolygon({n[0], n[1]}, n[2], rotation.get<double>());
  } else if (value.contains("polygon")) {
    const platform::data::Json& points = value["polygon"];
    if (!points.is_array() || points.size() < 3) {
      *problem = "\"polygon\" needs at least three points";
      return false;
    }
    for (const platform::data::Json& point : points) {
      double xy[2] = {};
      if (!ParseNumbers(point, 2, xy)) {
        *problem = "a polygon point is not [x, y]";
        return false;
      }
      shape->polygon.push_back({xy[0], xy[1]});
    }
  } else {
    *problem = "a shape that is none of rect, circle, star, polygon";
    return false;
  }
  SetBounds(shape);
  return true;
}

}  // namespace

bool FlagPainter::Paint(const platform::data::Json& flag, int gridWidth, int gridHeight, int scale,
                        AllLanguages::Picture* out, std::string* problem) {
  // Divided, not multiplied: a grid of half a billion units must not wrap round past the check.
  if (gridWidth <= 0 || gridHeight <= 0 || scale <= 0 || gridWidth > 1024 / scale || gridHeight > 1024 / scale) {
    *problem = "grid or scale out of range";
    return false;
  }
  Rgb background{};
  if (!flag.is_object() || !ParseColor(flag.value("background", platform::data::Json()), &background)) {
    *problem = "no background colour \"#rrggbb\"";
    return false;
  }
  std::vector<Shape> shapes;
  const platform::data::Json list = flag.value("shapes", platform::data::Json::array());
  if (!list.is_array()) {
    *problem = "\"shapes\" is not a list";
    return false;
  }
  for (const platform::data::Json& value : list) {
    Shape shape;
    if (!ParseShape(value, &shape, problem)) return false;
    shapes.push_back(std::move(shape));
  }

  // Painter's order on a grid of samples: each shape visits only the samples inside its bounding box.
  constexpr int kSamples = 2;  // per pixel and axis
  // The limit of 1024 pixels a side keeps this at 2048 or less, so the int arithmetic cannot
  // overflow.
  const int columns = gridWidth * scale * kSamples;
  const int rows = gridHeight * scale * kSamples;
  const double samplesPerUnit = static_cast<double>(scale * kSamples);
  std::vector<Rgb> samples(static_cast<std::size_t>(columns) * rows, background);
  for (const Shape& shape : shapes) {
    // Coordinates come straight from the description and may be too large for an int, so they are
    // clamped on conversion and then cut to the grid. A shape well outside the grid gets an empty
    // range. Rounding outwards may add a few samples, which Contains then turns down.
    const int x0 = std::max(0, platform::base::ClampedToInt<int>(std::floor(shape.low.x * samplesPerUnit)));
    const int y0 = std::max(0, platform::base::ClampedToInt<int>(std::floor(shape.low.y * samplesPerUnit)));
    const int x1 = std::min(columns - 1, platform::base::ClampedToInt<int>(std::ceil(shape.high.x * samplesPerUnit)));
    const int y1 = std::min(rows - 1, platform::base::ClampedToInt<int>(std::ceil(shape.high.y * samplesPerUnit)));
    for (int sy = y0; sy <= y1; ++sy) {
      for (int sx = x0; sx <= x1; ++sx) {
        // Tests the middle of the sample: at scale 4 there are 8 samples per unit, so sample 0 is
        // tested at 0.0625.
        if (Contains(shape, {(sx + 0.5) / samplesPerUnit, (sy + 0.5) / samplesPerUnit})) {
          // Overwriting is what puts later shapes on top of earlier ones.
          samples[static_cast<std::size_t>(sy) * columns + sx] = shape.color;
        }
      }
    }
  }

  // Built separately and moved to out at the end, so a failed call leaves the caller's picture as
  // it was.
  AllLanguages::Picture picture;
  picture.width = gridWidth * scale;
  picture.height = gridHeight * scale;
  picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      int sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Pixel px covers sample columns 2 * px and 2 * px + 1, and rows likewise.
          const Rgb& color = samples[static_cast<std::size_t>(py * kSamples + sy) * columns + px * kSamples + sx];
          for (int c = 0; c < 3; ++c) sum[c] += color[c];
        }
      }
      std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(py) * picture.width + px) * 4];
      constexpr int kCount = kSamples * kSamples;
      // Adding half the count rounds to nearest: two white samples and two black ones sum to 510,
      // and (510 + 2) / 4 gives 128.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>((sum[c] + kCount / 2) / kCount);
      pixel[3] = 255;
    }
  }
  *out = std::move(picture);
  return true;
}
}  // namespace meta
