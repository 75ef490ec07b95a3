/*
 * Takes coloured spans through a chain of stages to glyphs with positions. The stages share arrays
 * that hold one entry per character of the whole text, and p0 and p1 mark the paragraph being
 * worked on. ShapeAt decodes the spans, sizes the arrays and sends the paragraphs through
 * ShapeParagraph, whose steps must keep their order: runs are cut from levels, scripts and fonts,
 * and break marks read the cluster starts that shaping leaves. The runs and their glyphs are
 * cleared for the next paragraph, so lines are emitted before it is shaped. Shape repeats the
 * whole pass at several sizes when a best fit is wanted.
 */
#include "platform/text/TextShaper.h"

#include "platform/text/Utf8.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace platform::text {

namespace {

bool IsParagraphSeparator(std::uint32_t c) { return c == '\n' || c == '\r' || c == 0x2029 || c == 0x85; }

// Characters that take the face of the character before them when it has them, so that spaces,
// digits, punctuation and combining marks do not split runs needlessly.
bool FollowsPreviousFace(std::uint32_t c, hb_script_t script, hb_unicode_general_category_t cat) {
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) return true;
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200C || c == 0x200D;
}

// HB_SCRIPT_INVALID counts as not real because ResolveScripts uses it for "no script seen yet".
bool IsRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

}  // namespace

TextShaper::TextShaper(FontLibrary& fontLibrary) : fonts(fontLibrary), buffer(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer); }

void TextShaper::ShapeText(std::string_view utf8, engine::Color color, const TextStyle& style, TextLayout& out) {
  const TextSpan span{utf8, color};
  Shape(std::span<const TextSpan>(&span, 1), style, out);
}

namespace {

// Only NaN and infinities take the fallback; finite sizes are pulled into range, so 0.4 or -3
// becomes 1. The fallback itself is returned unclamped.
float ClampPixelSize(float size, float fallback) {
  return std::isfinite(size) ? std::clamp(size, 1.0f, static_cast<float>(FontLibrary::kMaxPixelSize)) : fallback;
}

}  // namespace

// Compares line widths rather than layout.width, because AlignLines sets the latter to the wrap
// width: with a wrap width of 200 and a longest line of 120, layout.width is 200. A NaN limit
// leaves that side unbounded, but a cut word fails the fit whatever the limits are.
bool TextShaper::Fits(const TextLayout& layout, const TextFit& fit) {
  constexpr float kSlack = 0.01f;  // rounding of advances added up
  if (layout.cutWord) return false;
  if (!std::isnan(fit.maxHeight) && layout.height > fit.maxHeight + kSlack) return false;
  if (std::isnan(fit.maxWidth)) return true;
  for (const TextLine& line : layout.lines) {
    if (line.width > fit.maxWidth + kSlack) return false;
  }
  return true;
}

void TextShaper::Shape(std::span<const TextSpan> spans, const TextStyle& style, TextLayout& out) {
  // A size or spacing that is not a number would put every glyph at NaN: such styles get defaults.
  const float nominal = ClampPixelSize(style.pixelSize, TextStyle{}.pixelSize);
  const TextFit& fit = style.fit;
  if (fit.maxSize <= 0) {
    ShapeAt(spans, style, nominal, 1, out);
    out.fittedSize = 0;
    return;
  }
  // Fit sizes are whole numbers of units: with 2 pixels to the unit, size 12 is shaped at 24
  // pixels.
  const float unit = std::isfinite(fit.unitPixels) && fit.unitPixels > 0 ? fit.unitPixels : 1.0f;
  // ShapeAt takes its pixel size as given, so the cap is applied here. If the limit were 100
  // pixels and the unit 3, the largest size would be 33. The floor of 1 keeps the range below
  // valid.
  const int largest = std::max(1, static_cast<int>(static_cast<float>(FontLibrary::kMaxPixelSize) / unit));
  const int lo = std::clamp(fit.minSize, 1, largest);
  // Clamping from lo upwards means that a maximum below the minimum gives a single size, lo.
  const int hi = std::clamp(fit.maxSize, lo, largest);
  int shaped = 0;
  // Each try overwrites `out`, and `shaped` remembers which size it now holds.
  auto fitsAt = [&](int size) {
    const float pixels = static_cast<float>(size) * unit;
    ShapeAt(spans, style, pixels, pixels / nominal, out);
    shaped = size;
    return Fits(out, fit);
  };
  // Most labels fit at their largest size; otherwise a search between the two ends.
  int best = lo;
  if (fitsAt(hi)) {
    best = hi;
  } else {
    // The search takes it that a size larger than one that fails would fail too. With sizes 10 to
    // 20 where 14 is the largest that fits, 20 fails, 14 fits, then 17 and 15 fail and best stays
    // 14.
    int a = lo, b = hi - 1;
    while (a <= b) {
      const int mid = a + (b - a) / 2;
      if (fitsAt(mid)) {
        best = mid;
        a = mid + 1;
      } else {
        b = mid - 1;
      }
    }
  }
  // The last size tried need not be the chosen one (15 against 14 in that search), so the text is
  // shaped once more. When nothing fits, best is still lo and the text is left overflowing at that
  // size.
  if (shaped != best) fitsAt(best);
  out.fittedSize = best;
}

void TextShaper::ShapeAt(std::span<const TextSpan> spans, const TextStyle& style, float pixelSize, float spanScale,
                         TextLayout& out) {
  out.text.clear();
  out.glyphs.clear();
  out.lines.clear();
  out.missingGlyphs = 0;
  out.replacedInvalid = false;
  out.truncated = false;
  out.cutWord = false;
  out.pixelSize = pixelSize;
  // Zero stands for "no wrapping" in BreakParagraph and AlignLines.
  wrapWidth = std::isfinite(style.maxWidth) && style.maxWidth > 0 ? style.maxWidth : 0;
  const float spacing = std::isfinite(style.lineSpacing) ? std::max(0.0f, style.lineSpacing) : 1.0f;
  chars.clear();
  offsets.clear();
  spanOf.clear();
  spanColors.clear();
  spanSizes.clear();

  // One status serves all spans, since the byte limit holds for the joined text.
  Utf8Append status;
  for (const TextSpan& s : spans) {
    // Without this stop, a later short span could still fit into the bytes left over by a
    // character that did not, and the text would have a hole in it.
    if (status.truncated) break;
    const std::size_t before = chars.size();
    AppendUtf8Checked(s.text, kMaxTextBytes, out.text, chars, offsets, status);
    // The new characters get the index that the span is about to take in spanColors, so this comes
    // before the push. A span that yields no characters takes no index.
    spanOf.resize(chars.size(), static_cast<std::uint32_t>(spanColors.size()));
    if (chars.size() > before) {
      spanColors.push_back(s.color);
      // Sized spans keep their proportion to the plain text during a fit: at a nominal 20 tried at
      // 10, the scale is 0.5 and a span of 30 is shaped at 15.
      spanSizes.push_back(s.pixelSize > 0 ? ClampPixelSize(s.pixelSize * spanScale, pixelSize) : pixelSize);
    }
  }
  out.replacedInvalid = status.replaced;
  out.truncated = status.truncated;
  // Tabs shape as spaces; other control characters as zero-width spaces, which HarfBuzz drops.
  for (std::uint32_t& c : chars) {
    // The mapping changes chars alone, one for one, so the offsets still match and out.text keeps
    // the original characters.
    if (c == '\t') c = ' ';
    else if ((c < 0x20 || (c >= 0x7F && c < 0xA0)) && !IsParagraphSeparator(c)) c = 0x200B;
  }

  // The arrays filled per paragraph are resized without being reset. Entries at separators may
  // hold leftovers of an earlier text, which does no harm as paragraph ranges leave separators
  // out.
  const std::size_t n = chars.size();
  bidiTypes.resize(n);
  bracketTypes.resize(n);
  levels.resize(n);
  scripts.resize(n);
  charFonts.resize(n);
  advances.resize(n);
  breakBefore.resize(n);
  clusterStart.resize(n);

  fonts.FallbackChain(style.font, chain);
  // Line metrics come from the first face of the chain even where a fallback draws the text, so a
  // fallback character does not change the line height.
  const FontId primary = chain.empty() ? kNoFont : chain.front();
  const FontMetrics& m = fonts.Metrics(primary);
  const float perPixel = 1.0f / static_cast<float>(m.unitsPerEm);
  ascentPerPixel = static_cast<float>(m.ascender) * perPixel;
  // The descender is negative below the baseline, hence the subtraction: 800, -200 and a gap of
  // 100 in 1000 units give 1.1, or 22 pixels at size 20. Spacing scales this height but not the
  // ascent, so the first baseline stays put.
  lineHeightPerPixel = static_cast<float>(m.ascender - m.descender + m.lineGap) * perPixel * spacing;
  out.lineHeight = lineHeightPerPixel * out.pixelSize;
  nextLineTop = 0;

  // Paragraphs are laid out one by one; "\r\n" counts as one break.
  std::uint32_t p0 = 0;
  // Running up to n inclusive closes the last paragraph, which has no separator. An empty text
  // thus gives one empty line, and "a\n" gives two lines.
  for (std::uint32_t i = 0; i <= n; ++i) {
    if (i < n && !IsParagraphSeparator(chars[i])) continue;
    ShapeParagraph(p0, i, style, out);
    // For "a\r\nb" the paragraphs are [0, 1) and [3, 4); without this step an empty one would
    // appear between them.
    if (i + 1 < n && chars[i] == '\r' && chars[i + 1] == '\n') ++i;
    p0 = i + 1;
  }
  // Alignment waits for the last line, because without a wrap width the box is the widest line.
  AlignLines(style, out);
}

void TextShaper::ShapeParagraph(std::uint32_t p0, std::uint32_t p1, const TextStyle& style, TextLayout& out) {
  const std::uint8_t baseLevel = ResolveLevels(p0, p1, style.direction);
  ResolveScripts(p0, p1);
  ChooseFonts(p0, p1);
  ShapeRuns(p0, p1);
  MarkBreaks(p0, p1);
  BreakParagraph(p0, p1, baseLevel, out);
}

// Fills levels for the paragraph and returns its base level, 1 for right to left.
std::uint8_t TextShaper::ResolveLevels(std::uint32_t p0, std::uint32_t p1, TextDirection direction) {
  const auto len = static_cast<FriBidiStrIndex>(p1 - p0);
  FriBidiParType base = direction == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                        : direction == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                  : FRIBIDI_PAR_ON;
  if (len == 0) return base == FRIBIDI_PAR_RTL ? 1 : 0;
  const FriBidiChar* str = chars.data() + p0;
  FriBidiCharType* types = bidiTypes.data() + p0;
  fribidi_get_bidi_types(str, len, types);
  // A paragraph without right-to-left characters or directional controls is all level 0 unless the
  // base is forced to right to left: most texts of most languages take this short way.
  bool needsBidi = base == FRIBIDI_PAR_RTL;
  for (FriBidiStrIndex i = 0; i < len && !needsBidi; ++i) {
    const FriBidiCharType t = types[i];
    // The Arabic test catches Arabic digits, which are not right-to-left characters but still need
    // levels of their own.
    needsBidi = FRIBIDI_IS_RTL(t) || FRIBIDI_IS_ARABIC(t) || FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t);
  }
  FriBidiLevel* lv = levels.data() + p0;
  if (!needsBidi) {
    std::fill(lv, lv + len, 0);
    return 0;
  }
  FriBidiBracketType* brackets = bracketTypes.data() + p0;
  fribidi_get_bracket_types(str, len, types, brackets);
  // `base` goes in as the wish and comes back as the direction found, so the base level is read
  // after this call. The result is the highest level plus one, which leaves 0 for failure.
  const FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(types, brackets, len, &base, lv);
  const std::uint8_t baseLevel = FRIBIDI_DIR_TO_LEVEL(base);
  if (maxLevel == 0) std::fill(lv, lv + len, static_cast<FriBidiLevel>(baseLevel));  // FriBidi failed: one level
  return baseLevel;
}

// In a paragraph such as "(Hi!)" the first loop gives "!" and ")" the Latin script but leaves "("
// neutral, and the last loop then makes it Latin too. A paragraph of digits alone ends up as
// common script.
void TextShaper::ResolveScripts(std::uint32_t p0, std::uint32_t p1) {
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  hb_script_t last = HB_SCRIPT_INVALID;
  hb_script_t firstReal = HB_SCRIPT_INVALID;
  for (std::uint32_t i = p0; i < p1; ++i) {
    hb_script_t s = hb_unicode_script(uf, chars[i]);
    if (IsRealScript(s)) {
      last = s;
      if (firstReal == HB_SCRIPT_INVALID) firstReal = s;
    } else if (last != HB_SCRIPT_INVALID) {
      s = last;  // neutral characters and marks join the script before them
    }
    scripts[i] = s;
  }
  // Leading neutral characters join the first real script of the paragraph.
  const hb_script_t lead = firstReal == HB_SCRIPT_INVALID ? HB_SCRIPT_COMMON : firstReal;
  for (std::uint32_t i = p0; i < p1 && !IsRealScript(static_cast<hb_script_t>(scripts[i])); ++i) scripts[i] = lead;
}

void TextShaper::ChooseFonts(std::uint32_t p0, std::uint32_t p1) {
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  for (std::uint32_t i = p0; i < p1; ++i) {
    const std::uint32_t c = chars[i];
    // The zero-width space needs no coverage, as shaping drops it; asking for it could split a run
    // for nothing. Faces do not carry over from one paragraph to the next.
    if (i > p0 && charFonts[i - 1] != kNoFont &&
        FollowsPreviousFace(c, hb_unicode_script(uf, c), hb_unicode_general_category(uf, c)) &&
        (c == 0x200B || fonts.HasChar(charFonts[i - 1], c))) {
      charFonts[i] = charFonts[i - 1];
      continue;
    }
    FontId pick = kNoFont;
    for (FontId id : chain) {
      if (fonts.HasChar(id, c)) {
        pick = id;
        break;
      }
    }
    // No face has it: the requested face draws its missing-glyph box.
    if (pick == kNoFont) pick = i > p0 && charFonts[i - 1] != kNoFont ? charFonts[i - 1] : (chain.empty() ? kNoFont : chain.front());
    charFonts[i] = pick;
  }
}

void TextShaper::ShapeRuns(std::uint32_t p0, std::uint32_t p1) {
  runs.clear();
  runGlyphs.clear();
  // Shaping adds to the advances and only sets cluster marks, so both must start from zero, also
  // when the text is shaped again at another size.
  std::fill(advances.begin() + p0, advances.begin() + p1, 0.0f);
  std::fill(clusterStart.begin() + p0, clusterStart.begin() + p1, std::uint8_t{0});
  for (std::uint32_t i = p0; i < p1;) {
    Run r;
    r.start = i;
    r.level = static_cast<std::uint8_t>(levels[i]);
    r.script = scripts[i];
    r.font = charFonts[i];
    r.pixelSize = spanSizes[spanOf[i]];
    std::uint32_t j = i + 1;
    while (j < p1 && static_cast<std::uint8_t>(levels[j]) == r.level && scripts[j] == r.script && charFonts[j] == r.font &&
           spanSizes[spanOf[j]] == r.pixelSize) {
      ++j;
    }
    r.end = j;
    // A run without a usable font keeps this empty glyph range but is still stored, so that
    // EmitLine can count its characters as missing.
    r.glyphBegin = r.glyphEnd = static_cast<std::uint32_t>(runGlyphs.size());
    hb_font_t* hbFont = fonts.ShapingFont(r.font);
    if (hbFont) {
      hb_buffer_clear_contents(buffer);
      hb_buffer_set_direction(buffer, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, static_cast<hb_script_t>(r.script));
      // At this level marks keep clusters of their own instead of merging with their base letter,
      // which is why line breaking tests for marks separately. Ligatures still merge: the "i" of
      // an "fi" glyph starts no cluster.
      hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
      unsigned flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES;
      if (r.start == p0) flags |= HB_BUFFER_FLAG_BOT;
      if (r.end == p1) flags |= HB_BUFFER_FLAG_EOT;
      hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
      // The whole paragraph goes in as context so that letters at run edges join as in the text.
      hb_buffer_add_codepoints(buffer, chars.data() + p0, static_cast<int>(p1 - p0), r.start - p0,
                               static_cast<int>(r.end - r.start));
      hb_shape(hbFont, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
      const float s = r.pixelSize / static_cast<float>(fonts.Metrics(r.font).unitsPerEm);
      for (unsigned k = 0; k < count; ++k) {
        RunGlyph g;
        g.glyph = info[k].codepoint;
        // Clusters count from the start of the context passed in, which is the paragraph and not
        // the run: cluster 5 in a paragraph starting at 100 is character 105.
        g.charIndex = p0 + info[k].cluster;
        g.xAdvance = static_cast<float>(pos[k].x_advance) * s;
        g.yAdvance = static_cast<float>(pos[k].y_advance) * s;
        g.xOffset = static_cast<float>(pos[k].x_offset) * s;
        g.yOffset = static_cast<float>(pos[k].y_offset) * s;
        // Several glyphs can share a cluster, so their advances add up at its first character.
        advances[g.charIndex] += g.xAdvance;
        clusterStart[g.charIndex] = 1;
        runGlyphs.push_back(g);
      }
      r.glyphEnd = static_cast<std::uint32_t>(runGlyphs.size());
    }
    runs.push_back(r);
    i = j;
  }
}

}  // namespace platform::text
