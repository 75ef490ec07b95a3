#pragma once
// A font as scene data names it: a font file and the face inside it (collections hold several
// scripts: NotoSansCJK face 0 Japanese, 1 Korean, 2 Simplified Chinese). The renderer loads it.

#include <string>

namespace platform::ui {

struct Font {
  std::string name;   // for dumps and scene data ("NotoSans-Regular")
  std::string path;   // the font file
  int face = 0;       // face index inside the file
  bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
