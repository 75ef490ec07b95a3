/*
 * Opens font faces through FreeType, pairs each with a HarfBuzz font for shaping, and renders
 * single glyphs to coverage bitmaps. A FontId is an index into a list that only grows, so ids stay
 * valid until the library is destroyed. Load opens faces for direct callers and for the fallback
 * lists, which the first FallbackChain call resolves. The lookups accept an invalid id and answer
 * with a neutral value, whereas RenderGlyph returns false.
 */
#include "platform/text/FontLibrary.h"

#include "platform/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::text {

struct FontLibrary::Library {
  FT_Library ft = nullptr;
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

struct FontLibrary::Face {
  FontFaceFile file;
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  FontMetrics metrics;
  bool bold = false;
  int pixelSize = 0;  // the size FreeType is set to, so that it is only changed when it must be
  // Also cleans up a half-built face when Load returns early, so either handle may still be null.
  // The HarfBuzz font goes first because its face holds a reference to the FreeType one.
  ~Face() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
  }
};

namespace {

const FontFaceFile kNoFile;
const FontMetrics kDefaultMetrics;

// Each text finishes the sentence that Load begins, as in "font a.ttf (face 3) has no such face".
std::string FreeTypeReason(FT_Error e) {
  switch (e) {
    case FT_Err_Cannot_Open_Resource: return "cannot be opened";
    case FT_Err_Unknown_File_Format: return "is not a font file FreeType knows";
    case FT_Err_Invalid_File_Format: return "is a damaged font file";
    case FT_Err_Invalid_Argument: return "has no such face";
    case FT_Err_Out_Of_Memory: return "does not fit in memory";
    default: return "cannot be read (FreeType error " + std::to_string(e) + ")";
  }
}

}  // namespace

FontLibrary::FontLibrary() : library(std::make_unique<Library>()) {
  if (FT_Error e = FT_Init_FreeType(&library->ft)) {
    // With a null handle ~Library skips FT_Done_FreeType and Load refuses with initError.
    library->ft = nullptr;
    initError = "FreeType did not start (error " + std::to_string(e) + ")";
    base::Log(base::LogLevel::Error, initError);
  }
  fallbackFiles[0] = DefaultFallbacks(false);
  fallbackFiles[1] = DefaultFallbacks(true);
}

FontLibrary::~FontLibrary() {
  faces.clear();  // faces before the library that made them
}

std::vector<FontFaceFile> FontLibrary::DefaultFallbacks(bool bold) {
  const std::string weight = bold ? "Bold" : "Regular";
  const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-" + weight + ".ttc";
  // Nothing is checked here; ResolveFallbacks drops a path that does not load. The CJK entries
  // share one file but get separate ids, as Load compares the face index too.
  return {{"/usr/share/fonts/truetype/noto/NotoSans-" + weight + ".ttf", 0},
          {"/usr/share/fonts/truetype/noto/NotoSansArabic-" + weight + ".ttf", 0},
          {cjk, 0},  // Japanese
          {cjk, 1},  // Korean
          {cjk, 2}};  // Simplified Chinese
}

FontId FontLibrary::Load(const std::string& path, int face, std::string* error) {
  // Paths are compared as text, so two spellings of one file load it twice. A failed load is not
  // remembered and is tried again on the next call.
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i]->file.face == face && faces[i]->file.path == path) return static_cast<FontId>(i);
  }
  auto fail = [&](const std::string& why) {
    if (error) *error = "font " + path + " (face " + std::to_string(face) + ") " + why;
    return kNoFont;
  };
  if (!library->ft) return fail("cannot be loaded: " + initError);
  // FreeType takes a negative index as a query about the file, not as a face to open.
  if (face < 0) return fail("has no such face");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return fail("is missing (no such file)");

  auto f = std::make_unique<Face>();
  f->file = {path, face};
  if (FT_Error e = FT_New_Face(library->ft, path.c_str(), face, &f->ft)) {
    f->ft = nullptr;
    return fail(FreeTypeReason(e));
  }
  if (!FT_IS_SCALABLE(f->ft) || f->ft->units_per_EM == 0) return fail("is not a scalable font");
  // CharIndex passes code points straight to FT_Get_Char_Index, which looks them up in the map
  // selected here.
  if (FT_Select_Charmap(f->ft, FT_ENCODING_UNICODE) != 0) return fail("has no Unicode character map");
  // HarfBuzz reads the tables through FreeType and shapes in font units; the sizes are applied as a
  // factor, so one HarfBuzz font serves every pixel size.
  hb_face_t* hbFace = hb_ft_face_create_referenced(f->ft);
  f->hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  const int upem = f->ft->units_per_EM;
  // With 1000 units per em, an advance of 500 becomes 500 * 32 / 1000 = 16 pixels at size 32.
  hb_font_set_scale(f->hb, upem, upem);
  f->metrics.unitsPerEm = upem;
  f->metrics.ascender = f->ft->ascender;
  f->metrics.descender = f->ft->descender;
  // FreeType's height runs from baseline to baseline: 1200 with ascender 900 and descender -250
  // leaves a gap of 50. A height below 1150 gives 0, not a negative gap.
  f->metrics.lineGap = std::max(0, f->ft->height - (f->ft->ascender - f->ft->descender));
  f->bold = (f->ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  faces.push_back(std::move(f));
  return static_cast<FontId>(faces.size() - 1);
}

void FontLibrary::SetFallbacks(std::vector<FontFaceFile> regular, std::vector<FontFaceFile> bold) {
  fallbackFiles[0] = std::move(regular);
  fallbackFiles[1] = std::move(bold);
  // Faces already loaded keep their ids; the next FallbackChain call rebuilds just the fallback
  // lists.
  fallbacksResolved = false;
}

void FontLibrary::ResolveFallbacks() {
  for (int w = 0; w < 2; ++w) {
    fallbackIds[w].clear();
    for (const FontFaceFile& s : fallbackFiles[w]) {
      std::string error;
      FontId id = LoadFace(s, &error);
      if (id == kNoFont) {
        base::Log(base::LogLevel::Warning, "fallback " + error + "; characters it covers may show as boxes");
        continue;
      }
      fallbackIds[w].push_back(id);
    }
  }
  // Set even when nothing loaded, so missing files are not probed and logged again on each
  // request.
  fallbacksResolved = true;
}

void FontLibrary::FallbackChain(FontId primary, std::vector<FontId>& out) {
  if (!fallbacksResolved) ResolveFallbacks();
  out.clear();
  if (IsValid(primary)) out.push_back(primary);
  // An invalid primary counts as not bold and gets the regular fallbacks.
  const int w = IsBold(primary) ? 1 : 0;
  for (FontId id : fallbackIds[w]) {
    // With primary 0 and fallbacks 0, 1, 2 the chain is 0, 1, 2.
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
}

const FontFaceFile& FontLibrary::FaceFile(FontId id) const { return IsValid(id) ? faces[id]->file : kNoFile; }

bool FontLibrary::IsBold(FontId id) const { return IsValid(id) && faces[id]->bold; }

std::uint32_t FontLibrary::CharIndex(FontId id, char32_t codepoint) const {
  if (!IsValid(id)) return 0;
  return FT_Get_Char_Index(faces[id]->ft, codepoint);
}

const FontMetrics& FontLibrary::Metrics(FontId id) const {
  return IsValid(id) ? faces[id]->metrics : kDefaultMetrics;
}

hb_font_t* FontLibrary::ShapingFont(FontId id) const { return IsValid(id) ? faces[id]->hb : nullptr; }

bool FontLibrary::RenderGlyph(FontId id, std::uint32_t glyph, int pixelSize, GlyphBitmap& out) {
  out = {};
  if (!IsValid(id) || pixelSize <= 0) return false;
  Face& f = *faces[id];
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  if (f.pixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    f.pixelSize = pixelSize;
  }
  // Light hinting moves outlines only vertically, so the bitmaps keep the unhinted advances the
  // shaper placed them with.
  if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
  if (FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_LIGHT) != 0) return false;
  const FT_Bitmap& b = f.ft->glyph->bitmap;
  // A glyph without ink has no rows, so its pixel mode does not matter and it still succeeds.
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.rows != 0) return false;
  out.width = static_cast<int>(b.width);
  out.height = static_cast<int>(b.rows);
  out.pitch = b.pitch;
  out.left = f.ft->glyph->bitmap_left;
  out.top = f.ft->glyph->bitmap_top;
  out.pixels = b.buffer;
  return true;
}

}  // namespace platform::text
