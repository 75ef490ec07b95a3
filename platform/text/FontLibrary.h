#pragma once
// Font faces loaded by file path and face index (a .ttc collection holds several), cached for the
// process, and the fallback chain a text request walks when its own face lacks a character: the
// requested face first, then Noto Sans (Latin, Cyrillic, Vietnamese), Noto Sans Arabic and the CJK
// collection's Japanese, Korean and Simplified Chinese faces, in the requested weight.
// Single-threaded, like everything on the game's main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;

namespace platform::text {

using FontId = int;                  // index of a loaded face in its FontLibrary
constexpr FontId kNoFont = -1;

struct FontFaceFile {                // where a face lives
  std::string path;                  // .ttf / .otf / .ttc file
  int face = 0;                      // face inside a collection, 0 for single-face files
};

struct FontMetrics {                 // vertical metrics in font units (y up)
  int unitsPerEm = 1000;
  int ascender = 800;
  int descender = -200;              // negative: below the baseline
  int lineGap = 0;
};

struct GlyphBitmap {                 // one rendered glyph; `pixels` belongs to the library until the next render
  int width = 0;
  int height = 0;
  int pitch = 0;                     // bytes per row
  int left = 0;                      // bitmap's left edge from the pen position
  int top = 0;                       // bitmap's top edge above the baseline
  const std::uint8_t* pixels = nullptr;  // 8-bit coverage, rows top to bottom
};

class FontLibrary {
 public:
  static constexpr int kMaxPixelSize = 512;   // larger requests are clamped: an atlas page could not hold them

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Loads a face once; the same path and face give the same id. kNoFont, with `error` naming the file
  // and the reason, when the file is missing, is not a font or has no such face.
  FontId Load(const std::string& path, int face, std::string* error = nullptr);
  FontId LoadFace(const FontFaceFile& file, std::string* error = nullptr) { return Load(file.path, file.face, error); }

  // The faces tried after the requested one, for regular and for bold requests. Missing files are
  // skipped with one logged line each, so a machine without the CJK package still shows Latin text.
  void SetFallbacks(std::vector<FontFaceFile> regular, std::vector<FontFaceFile> bold);
  static std::vector<FontFaceFile> DefaultFallbacks(bool bold);

  // `primary` (when valid) followed by the loadable fallbacks of its weight, without repeats.
  void FallbackChain(FontId primary, std::vector<FontId>& out);

  bool IsValid(FontId id) const { return id >= 0 && id < static_cast<int>(faces.size()); }
  int Count() const { return static_cast<int>(faces.size()); }
  const FontFaceFile& FaceFile(FontId id) const;
  bool IsBold(FontId id) const;
  // Glyph index of a character in the face's character map, 0 when the face lacks it.
  std::uint32_t CharIndex(FontId id, char32_t codepoint) const;
  bool HasChar(FontId id, char32_t codepoint) const { return CharIndex(id, codepoint) != 0; }
  const FontMetrics& Metrics(FontId id) const;
  // The HarfBuzz font of the face, scaled to font units (positions are multiplied by size / unitsPerEm).
  hb_font_t* ShapingFont(FontId id) const;

  // Renders a glyph as 8-bit coverage at `pixelSize`; false when the face cannot render it.
  bool RenderGlyph(FontId id, std::uint32_t glyph, int pixelSize, GlyphBitmap& out);

 private:
  struct Face;
  struct Library;

  void ResolveFallbacks();

  std::unique_ptr<Library> library;                 // the FreeType library, or null when it failed to start
  std::vector<std::unique_ptr<Face>> faces;         // loaded faces, index = FontId
  std::vector<FontFaceFile> fallbackFiles[2];       // [0] regular, [1] bold
  std::vector<FontId> fallbackIds[2];               // the faces that loaded
  bool fallbacksResolved = false;                   // fallbacks are loaded on first use, not at construction
  std::string initError;                            // why FreeType did not start, empty when it did
};

}  // namespace platform::text
