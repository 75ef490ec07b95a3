/*
 * Turns the active widget trees into one vertex list, one index list and a sequence of ranges,
 * each range drawable with one picture and one clip rectangle. Build finds the root canvases,
 * sorts them and walks each tree parent first, so later triangles paint over earlier ones. Text is
 * laid out into quads kept from frame to frame and redone when one of its recorded inputs changes;
 * other graphics are meshed anew on every Build. The walk passes its clip down by value, while the
 * scratch mesh, runs, spans and layout are members reused from widget to widget.
 */
#include "platform/gl/UiBatch.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexModifier.h"

#include <algorithm>
#include <cmath>

namespace platform::gl {
namespace {

// An inactive object hides its whole subtree, but a disabled canvas does not: the search goes on
// below it, and an enabled canvas further down then counts as a root. A canvas nested under a
// collected one is not listed, so its own sortingOrder has no effect here.
void CollectRootCanvases(const engine::Object& object, std::vector<ui::Canvas*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (auto* canvas = object.GetComponent<ui::Canvas>(); canvas && canvas->IsActiveAndEnabled()) {
    out.push_back(canvas);  // its whole subtree is drawn with it
    return;
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectRootCanvases(*object.Child(i), out);
}

render::Color32 Scale(render::Color32 c, engine::Color m) {
  auto f = [](std::uint8_t v, float k) {
    // Adding 0.5 rounds to nearest, since the cast truncates: 101 * 0.5 + 0.5 = 51. The clamp has
    // to come before the cast, because converting an out-of-range float to an 8-bit integer is
    // undefined; 255 * 1 + 0.5 becomes 255.
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * k + 0.5f, 0.0f, 255.0f));
  };
  return {f(c.r, m.r), f(c.g, m.g), f(c.b, m.b), f(c.a, m.a)};
}

// Lets AddGraphic emit the cached quads directly when no enabled modifier sits on the object,
// saving the copy.
bool HasVertexModifier(const engine::Object& object) {
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    engine::Component* c = object.ComponentAt(i);
    if (c->IsActiveAndEnabled() && dynamic_cast<ui::VertexModifier*>(c)) return true;
  }
  return false;
}

}  // namespace

UiBatch::UiBatch() : atlas(fonts), shaper(fonts) {
  std::string error;
  defaultFont = fonts.Load(kDefaultFontPath, 0, &error);
  // Without a default font AddGraphic skips every label, even one that names a font of its own;
  // pictures are still drawn.
  if (defaultFont == text::kNoFont) base::LogF(base::LogLevel::Error, "ui: no default font, texts are not drawn: %s", error.c_str());
}

UiBatch::~UiBatch() = default;

void UiBatch::Build(engine::Engine& engine) {
  // The new number marks this pass: a label drawn below stamps its cache entry with it, and
  // entries still holding an older number are dropped at the end.
  ++buildCount;
  vertices.clear();
  indices.clear();
  ranges.clear();
  rootCanvases.clear();
  for (size_t i = 0; i < engine.RootCount(); ++i) CollectRootCanvases(*engine.Root(i), rootCanvases);
  // By sortingOrder, scene order among equals: an insertion sort, stable and free of the temporary buffer
  // std::stable_sort would allocate every frame (there are only a few canvases).
  for (size_t i = 1; i < rootCanvases.size(); ++i) {
    // The strict comparison keeps equals in scene order: orders 5, 0, 5 become 0, 5, 5 with the
    // first 5 still ahead of the second.
    for (size_t j = i; j > 0 && rootCanvases[j - 1]->sortingOrder > rootCanvases[j]->sortingOrder; --j) {
      std::swap(rootCanvases[j - 1], rootCanvases[j]);
    }
  }
  for (ui::Canvas* canvas : rootCanvases) AddObject(canvas->GetObject(), canvas->ScaleFactor(), {});
  // Must follow the drawing loop, which does the stamping. A label that is inactive or fully
  // transparent for one frame loses its entry and is laid out again when it returns.
  std::erase_if(textCache, [this](const auto& entry) { return entry.second.usedInBuild != buildCount; });
}

// `scale` is the root canvas's factor for the whole subtree. `clip` is a copy, so a mask narrows
// it for its descendants and leaves siblings alone.
void UiBatch::AddObject(const engine::Object& object, float scale, UiClip clip) {
  if (!object.ActiveInHierarchy()) return;
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    auto* graphic = dynamic_cast<ui::Graphic*>(object.ComponentAt(i));
    if (graphic && !graphic->IsDestroyed() && graphic->IsActiveAndEnabled()) AddGraphic(*graphic, scale, clip);
  }
  // A mask cuts what is below it, not its own picture.
  const auto* mask = object.GetComponent<ui::RectMask2D>();
  const auto* rt = object.GetComponent<ui::RectTransform>();
  if (mask && rt && mask->IsActiveAndEnabled()) {
    const render::Rect r = rt->ScreenRect();
    // Nested masks intersect: 0..100 outside and 50..200 inside leave 50..100. Disjoint ones, such
    // as 0..100 and 150..200, give x0 = 150 and x1 = 100, which the test below catches.
    if (!clip.active) clip = {true, r.XMin(), r.YMin(), r.XMax(), r.YMax()};
    else clip = {true, std::max(clip.x0, r.XMin()), std::max(clip.y0, r.YMin()), std::min(clip.x1, r.XMax()),
                 std::min(clip.y1, r.YMax())};
    if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;  // nothing below it can show
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) AddObject(*object.Child(i), scale, clip);
}

void UiBatch::AddGraphic(ui::Graphic& graphic, float scale, const UiClip& clip) {
  const engine::Color own = graphic.GetColor();
  const engine::Color drawn = graphic.DrawnColor();
  if (drawn.a <= 0) return;
  if (auto* text = dynamic_cast<ui::Text*>(&graphic)) {
    if (defaultFont == text::kNoFont) return;
    TextCache& cache = textCache[text];
    cache.usedInBuild = buildCount;
    const ui::RectTransform* rt = text->GetRectTransform();
    if (!rt) return;
    const render::Rect r = rt->GetRect();
    // Any difference from what the quads were built with forces a new layout. The string
    // comparison stands last, so it runs only when the cheaper ones all match.
    if (cache.meshVersion != text->MeshVersion() || cache.scale != scale || cache.width != r.width ||
        cache.height != r.height || cache.atlasGeneration != atlas.Generation() || cache.text != text->GetText()) {
      BuildText(*text, scale, cache);
    }
    // The glyphs carry the label's (and its tags') colours; tint and group alpha are multiplied in here.
    const engine::Color tint = text->Tint();
    // The label's own alpha is already in the glyph colours, so it is divided out of the drawn
    // alpha: own 0.5 and drawn 0.25 multiply by 0.5. The test avoids dividing by zero.
    const float alpha = own.a > 0 ? drawn.a / own.a : 0.0f;
    // Vertex modifiers (a gradient) run on a copy every frame, so that a change of their own settings,
    // or one switched on later, shows without the label being shaped again.
    const ui::VertexHelper* quads = &cache.quads;
    if (HasVertexModifier(text->GetObject())) {
      helper = cache.quads;  // keeps helper's storage: no allocation once it has grown
      text->ApplyVertexModifiers(helper);
      quads = &helper;
    }
    Emit(*quads, text->GetObject(), UiPicture::GlyphAtlas, nullptr, {tint.r, tint.g, tint.b, alpha}, clip);
    return;
  }
  graphic.BuildMesh(helper);
  // The order of the tests decides: a raw image with both a render texture and a plain one shows
  // the render texture. An image whose sprite or texture is absent falls through to the white
  // picture and shows its vertex colours.
  if (auto* image = dynamic_cast<ui::Image*>(&graphic); image && image->GetSprite() && image->GetSprite()->Texture()) {
    Emit(helper, graphic.GetObject(), UiPicture::Texture, &image->GetSprite()->Texture(), engine::Color::White(), clip);
  } else if (auto* rawTarget = dynamic_cast<ui::RawImage*>(&graphic); rawTarget && rawTarget->GetRenderTexture()) {
    Emit(helper, graphic.GetObject(), UiPicture::RenderTarget, nullptr, engine::Color::White(), clip,
         rawTarget->GetRenderTexture().get());
  } else if (auto* raw = dynamic_cast<ui::RawImage*>(&graphic); raw && raw->GetTexture()) {
    Emit(helper, graphic.GetObject(), UiPicture::Texture, &raw->GetTexture(), engine::Color::White(), clip);
  } else {
    Emit(helper, graphic.GetObject(), UiPicture::White, nullptr, engine::Color::White(), clip);
  }
}

// An empty path or a font that fails to load falls back to the default, so a label with a bad path
// still gets drawn.
text::FontId UiBatch::FontFor(const ui::Text& text) {
  const ui::Font& font = text.GetFont();
  if (font.path.empty()) return defaultFont;
  const text::FontId id = fonts.Load(font.path, font.face);
  return id == text::kNoFont ? defaultFont : id;
}

// Expects a label with a RectTransform, which AddGraphic has checked. The inputs are recorded
// before anything can return early.
void UiBatch::BuildText(const ui::Text& text, float scale, TextCache& cache) {
  const ui::RectTransform* rt = text.GetRectTransform();
  const render::Rect r = rt->GetRect();
  cache.text = text.GetText();
  cache.meshVersion = text.MeshVersion();
  cache.scale = scale;
  cache.width = r.width;
  cache.height = r.height;
  cache.quads.Clear();
  // Written as a negation so that NaN leaves here too; everything below divides by scale.
  if (!(scale > 0)) return;

  text.GetRuns(runs);
  spans.clear();
  // Sizes go to the shaper in screen pixels: a run of size 20 at scale 1.5 is shaped at 30.
  for (const ui::TextRun& run : runs) spans.push_back({run.text, run.color, static_cast<float>(run.size) * scale});
  text::TextStyle style;
  style.font = FontFor(text);
  style.pixelSize = static_cast<float>(std::max(1, text.fontSize)) * scale;
  style.lineSpacing = text.lineSpacing;
  const float horizontal = ui::HorizontalAlignment(text.alignment);
  style.align = horizontal == 0 ? text::TextAlign::Left : horizontal == 1 ? text::TextAlign::Right
                                                                             : text::TextAlign::Center;
  const float widthPixels = r.width * scale;
  // A width of 0 goes with unwrapped text; the loop below then shifts each line itself.
  style.maxWidth = text.wrapLines ? widthPixels : 0;
  if (text.resizeTextForBestFit) style.fit = {text.BestFitMinSize(), text.BestFitMaxSize(), scale, widthPixels, r.height * scale};
  shaper.Shape(spans, style, layout);

  // Layout pixels (y down from the top of the text) to widget units (y up, relative to the pivot).
  const float textHeight = layout.height / scale;
  const float vertical = ui::VerticalAlignmentFromTop(text.alignment);
  // The spare height is shared out by the alignment: a rectangle 100 high with text 40 high and a
  // factor of 0.5 starts the text 30 below the upper edge. Text taller than its rectangle makes
  // the spare height negative, so centred text sticks out equally at both ends.
  const float top = r.YMax() - (r.height - textHeight) * vertical;
  for (const text::TextLine& line : layout.lines) {
    // Without wrapping the shaper aligns nothing: the line is placed in the rectangle here.
    const float lineShift = text.wrapLines ? 0.0f : (widthPixels - line.width) * horizontal;
    for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount && i < layout.glyphs.size(); ++i) {
      const text::ShapedGlyph& g = layout.glyphs[i];
      text::AtlasGlyph a;
      // The atlas is asked for whole pixel sizes, so 18.4 looks up 18. Glyphs without a bitmap
      // area add no quad; their advance is already in the positions of the glyphs after them.
      if (!atlas.Find(g.font, g.glyphIndex, static_cast<int>(std::lround(g.pixelSize)), a) || a.width <= 0 || a.height <= 0) continue;
      const float x0 = r.XMin() + (g.x + lineShift + static_cast<float>(a.left)) / scale;
      // Layout y grows downwards and widget y upwards, hence the subtraction: with scale 2, g.y 40
      // and a.top 30 the quad's upper edge lies 5 units below `top`.
      const float y0 = top - (g.y - static_cast<float>(a.top)) / scale;
      const float x1 = x0 + static_cast<float>(a.width) / scale;
      const float y1 = y0 - static_cast<float>(a.height) / scale;
      const render::Color32 c = render::Color32::FromColor(g.color);
      // Corners run bottom left, top left, top right, bottom right. y1 is the lower edge, so it
      // takes v1.
      cache.quads.AddQuad({{x0, y1, 0}, c, {a.u0, a.v1}}, {{x0, y0, 0}, c, {a.u0, a.v0}},
                          {{x1, y0, 0}, c, {a.u1, a.v0}}, {{x1, y1, 0}, c, {a.u1, a.v1}});
    }
  }
  // Glyphs packed while building may have grown the atlas: the quads then hold stale uvs and are
  // built again next frame.
  cache.atlasGeneration = atlas.Generation();
}

void UiBatch::Emit(const ui::VertexHelper& source, const engine::Object& object, UiPicture picture,
                   const std::shared_ptr<render::Texture2D>* texture, engine::Color multiply, const UiClip& clip,
                   const render::RenderTexture* target) {
  // Leaving before a range is opened keeps empty ranges out of the list.
  if (source.IndexCount() == 0) return;
  const render::Texture2D* raw = texture ? texture->get() : nullptr;
  // Only the last range may be extended; joining an earlier one would change what paints over
  // what. Neighbouring labels under the same clip share a range, since all of them use the glyph
  // atlas.
  if (ranges.empty() || ranges.back().picture != picture || ranges.back().texture.get() != raw ||
      ranges.back().target != target || !(ranges.back().clip == clip)) {
    UiRange range;
    range.picture = picture;
    range.clip = clip;
    range.target = target;
    // The range shares ownership, keeping the texture alive until the ranges are cleared; `target`
    // is a plain pointer and must be kept alive by its owner.
    if (texture) range.texture = *texture;
    range.firstIndex = static_cast<std::uint32_t>(indices.size());
    ranges.push_back(std::move(range));
  }
  // Taken before the vertices are appended, because source indices count from 0: with 100 vertices
  // already stored, index 2 becomes 102.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const ui::UIVertex& v : source.Vertices()) {
    const engine::Vector3 p = object.TransformPoint(v.position);
    vertices.push_back({{p.x, p.y}, Scale(v.color, multiply), {v.uv.x, v.uv.y}});
  }
  for (std::uint32_t index : source.Indices()) indices.push_back(base + index);
  // Counted from the range's start, so the same line serves a new range and an extended one.
  ranges.back().indexCount = static_cast<std::uint32_t>(indices.size()) - ranges.back().firstIndex;
}

}  // namespace platform::gl
