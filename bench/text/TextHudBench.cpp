// Cost of the run HUD's texts in one frame: every label shaped, laid out and looked up in the glyph
// atlas again (the score changes every frame), with the glyphs already cached, in English, Arabic and
// Japanese; and the heap allocations of such a frame once the layouts have grown to size.

#include "bench/support/AllocationCounter.h"
#include "platform/data/Json.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextShaper.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench::text {
namespace {

struct HudLabel {
  std::string prefix;                // a table text, or empty
  bool number = false;               // a changing number follows the text
  platform::text::TextLayout layout;         // one layout per label, kept between frames like a label's mesh
};

std::string Text(const platform::data::Json& texts, const char* name, int language) {
  return texts["texts"][name][language].get<std::string>();
}

struct Hud {
  platform::text::FontLibrary fonts;
  platform::text::GlyphAtlas atlas{fonts};
  platform::text::TextShaper shaper{fonts};
  platform::text::TextStyle style;
  std::vector<HudLabel> labels;
  std::string scratch;               // the label's text before shaping, reused
  char digits[32] = {};

  Hud(int language, const char* fontPath, int face) {
    std::string error;
    auto j = platform::data::ReadJsonFile(std::string(PLOVANTIX_BENCH_CONTENT) + "/lang/texts.json", &error);
    if (!j) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    style.font = fonts.Load(fontPath, face, &error);
    if (style.font == platform::text::kNoFont) std::fprintf(stderr, "%s\n", error.c_str());
    style.pixelSize = 28;
    // Score, coins, multiplier, the rival's score, the hoverboard count, plus the texts of a save-me
    // offer and its countdown that are on screen at the same time during a crash.
    labels.push_back({"", true, {}});
    labels.push_back({"", true, {}});
    labels.push_back({"x", true, {}});
    labels.push_back({"", true, {}});
    labels.push_back({"", true, {}});
    labels.push_back({Text(*j, "playSaveMe", language), false, {}});
    labels.push_back({Text(*j, "playKeyNeed", language) + " ", true, {}});
    labels.push_back({Text(*j, "playStartIn", language) + " ", true, {}});
    labels.push_back({Text(*j, "playHighScore", language), false, {}});
  }

  // One frame: reshape every label and fetch every glyph from the atlas. Returns the glyph count.
  int Frame(int frame) {
    int glyphs = 0;
    const int size = static_cast<int>(style.pixelSize);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      HudLabel& l = labels[i];
      scratch = l.prefix;
      if (l.number) {
        // Five-digit numbers that change every frame: a number that gains a digit grows its layout once,
        // which is an allocation of that frame and not of the steady state measured here.
        std::snprintf(digits, sizeof digits, "%d", 10000 + (frame * 7 + static_cast<int>(i) * 1234) % 90000);
        scratch += digits;
      }
      shaper.ShapeText(scratch, platform::engine::Color::White(), style, l.layout);
      for (const platform::text::ShapedGlyph& g : l.layout.glyphs) {
        platform::text::AtlasGlyph a;
        if (atlas.Find(g.font, g.glyphIndex, size, a)) glyphs += a.width >= 0 ? 1 : 0;
      }
    }
    return glyphs;
  }
};

void RunHud(benchmark::State& state, int language, const char* font, int face) {
  Hud hud(language, font, face);
  int frame = 0;
  for (; frame < 200; ++frame) hud.Frame(frame);  // every digit cached, every layout at full size
  const std::uint64_t before = support::AllocationCount();
  std::int64_t frames = 0;
  int glyphs = 0;
  for (auto _ : state) {
    support::measuring = 1;
    glyphs = hud.Frame(frame++);
    support::measuring = 0;
    benchmark::DoNotOptimize(glyphs);
    ++frames;
  }
  const std::uint64_t allocations = support::AllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["glyphs_per_frame"] = glyphs;
  state.counters["labels"] = static_cast<double>(hud.labels.size());
  state.counters["atlas_glyphs"] = hud.atlas.GlyphCount();
}

void BM_HudEnglish(benchmark::State& s) { RunHud(s, 0, "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", 0); }
void BM_HudArabic(benchmark::State& s) { RunHud(s, 6, "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", 0); }
void BM_HudJapanese(benchmark::State& s) { RunHud(s, 7, "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0); }
BENCHMARK(BM_HudEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudJapanese)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::text

BENCHMARK_MAIN();
