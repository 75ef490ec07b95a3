#pragma once
// Turns a flag described as coloured shapes on a small grid (content/lang/flags/flags.json) into RGBA pixels.
// Shapes are painted in order over the background; each pixel averages 2 x 2 samples so edges stay smooth.

#include "meta/AllLanguages.h"
#include "platform/data/Json.h"

#include <string>

namespace meta {
class FlagPainter {
 public:
  // Paints `flag` ({"background": "#rrggbb", "shapes": [...]}) given in grid units of gridWidth x gridHeight,
  // at `scale` pixels per grid unit. Shapes: {"rect": [x, y, w, h]}, {"circle": [cx, cy, r]},
  // {"star": [cx, cy, r], "rotation": degrees clockwise, 0 = a point upwards}, {"polygon": [[x, y], ...]},
  // each with "color": "#rrggbb". False with `problem` filled when the description is malformed.
  static bool Paint(const platform::data::Json& flag, int gridWidth, int gridHeight, int scale,
                    AllLanguages::Picture* out, std::string* problem);
};
}  // namespace meta
