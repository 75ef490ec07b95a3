#pragma once
// The interface of every root canvas as one vertex array in screen pixels: canvases by sortingOrder
// (then scene order), widgets in scene order (children over their parents), cut into ranges that
// share a picture. Texts are shaped (HarfBuzz and FriBidi through TextShaper) into one quad per glyph
// of the glyph atlas. Widgets under a RectMask2D carry its screen rectangle for scissoring. A label's quads are kept until its text, size, rectangle or the atlas changes;
// the vertex modifiers of images and labels (a gradient writing vertex colours) run every frame.

#include "platform/render/Color32.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextShaper.h"
#include "platform/ui/RichText.h"
#include "platform/ui/VertexHelper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {
class Canvas;
class Graphic;
class Text;
}  // namespace platform::ui
namespace platform::engine {
class Engine;
class Object;
}  // namespace platform::engine
namespace platform::render {
class RenderTexture;
class Texture2D;
}  // namespace platform::render

namespace platform::gl {

struct UiVertex {
  float position[2];   // screen pixels, origin bottom-left
  render::Color32 color;
  float uv[2];
};

enum class UiPicture { White, Texture, GlyphAtlas, RenderTarget };

// The screen rectangle widgets under a RectMask2D are cut to (the masks above them intersected).
struct UiClip {
  bool active = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;         // screen pixels
  bool operator==(const UiClip&) const = default;
};

struct UiRange {
  UiPicture picture = UiPicture::White;
  std::shared_ptr<render::Texture2D> texture;   // for UiPicture::Texture
  const render::RenderTexture* target = nullptr; // for UiPicture::RenderTarget (what a camera drew this frame)
  UiClip clip;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class UiBatch {
 public:
  UiBatch();
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  void Build(engine::Engine& engine);

  const std::vector<UiVertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const std::vector<UiRange>& Ranges() const { return ranges; }
  text::GlyphAtlas& Atlas() { return atlas; }
  bool HasFonts() const { return defaultFont != text::kNoFont; }

  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

 private:
  struct TextCache {
    std::string text;
    std::uint64_t meshVersion = 0;
    float scale = 0;
    float width = 0, height = 0;
    std::uint64_t atlasGeneration = 0;
    ui::VertexHelper quads;        // widget space, in the label's own colours
    std::uint64_t usedInBuild = 0;     // entries of labels no longer drawn are dropped
  };

  void AddObject(const engine::Object& object, float scale, UiClip clip);
  void AddGraphic(ui::Graphic& graphic, float scale, const UiClip& clip);
  void BuildText(const ui::Text& text, float scale, TextCache& cache);
  void Emit(const ui::VertexHelper& helper, const engine::Object& object, UiPicture picture,
            const std::shared_ptr<render::Texture2D>* texture, engine::Color multiply, const UiClip& clip,
            const render::RenderTexture* target = nullptr);
  text::FontId FontFor(const ui::Text& text);

  text::FontLibrary fonts;
  text::GlyphAtlas atlas;
  text::TextShaper shaper;
  text::FontId defaultFont = text::kNoFont;
  std::unordered_map<const ui::Text*, TextCache> textCache;
  std::vector<ui::Canvas*> rootCanvases;
  std::uint64_t buildCount = 0;
  std::vector<ui::TextRun> runs;
  std::vector<text::TextSpan> spans;
  text::TextLayout layout;
  ui::VertexHelper helper;
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiRange> ranges;
};

}  // namespace platform::gl
