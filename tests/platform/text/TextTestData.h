#pragma once
// The eleven languages' fonts and texts from content/lang, read as plain JSON so that the text tests
// do not depend on the game's tables, and a few helpers shared by the text tests.

#include "platform/data/Json.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text::test {

struct Language {
  std::string code;                  // "EN" … "VN"
  text::FontFaceFile fontA;
  text::FontFaceFile fontB;
};

inline std::vector<Language> LoadLanguages() {
  std::vector<Language> out;
  std::string error;
  auto j = data::ReadJsonFile(std::string(PLOVANTIX_TEST_CONTENT) + "/lang/languages.json", &error);
  EXPECT_TRUE(j.has_value()) << error;
  if (!j) return out;
  for (const auto& l : (*j)["languages"]) {
    out.push_back({l.value("short", ""),
                   {l["fontA"].value("path", ""), l["fontA"].value("face", 0)},
                   {l["fontB"].value("path", ""), l["fontB"].value("face", 0)}});
  }
  return out;
}

// The eleven entries of one text list of texts.json.
inline std::vector<std::string> LoadTexts(const std::string& name) {
  std::vector<std::string> out;
  std::string error;
  auto j = data::ReadJsonFile(std::string(PLOVANTIX_TEST_CONTENT) + "/lang/texts.json", &error);
  EXPECT_TRUE(j.has_value()) << error;
  if (!j || !(*j)["texts"].contains(name)) return out;
  for (const auto& t : (*j)["texts"][name]) out.push_back(t.get<std::string>());
  return out;
}

// Glyphs of a layout whose source byte lies in [begin, end).
inline std::vector<const text::ShapedGlyph*> GlyphsOfBytes(const text::TextLayout& l, std::size_t begin,
                                                             std::size_t end) {
  std::vector<const text::ShapedGlyph*> out;
  for (const auto& g : l.glyphs) {
    if (g.cluster >= begin && g.cluster < end) out.push_back(&g);
  }
  return out;
}

inline bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace platform::text::test
