#pragma once
// A label: a text (with colour markup when richText is on), a font, a size, a colour and an alignment
// in its rectangle. Shaping and glyphs are the renderer's work; it lays the runs out, builds one quad
// per glyph and applies the vertex modifiers (Graphic::ApplyVertexModifiers) to them. Without a
// renderer the label's vertices are one quad over its rectangle. With resizeTextForBestFit the renderer
// lays the text out at the largest whole size between resizeTextMinSize and resizeTextMaxSize at which
// it fits the rectangle (sized runs keep their ratio to fontSize), and keeps that layout until the
// text, the rectangle or a layout field changes. Layout fields may be set directly: the label notices
// the change at the end of the frame.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public engine::Behaviour<Text, Graphic> {
 public:
  static constexpr const char* kClassName = "Text";
  static void Register(engine::ClassBuilder<Text>& b);

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  const Font& GetFont() const { return font; }
  void SetFont(Font value);
  // The text cut into styled runs (the markup removed), in the label's colour where no tag says otherwise.
  void GetRuns(std::vector<TextRun>& out) const;
  // The size bounds best fit searches: at least 1, the largest no smaller than the smallest.
  int BestFitMinSize() const;
  int BestFitMaxSize() const;

  // Marks the vertices dirty when a layout field was changed directly since the last frame.
  void LateUpdate() override;

  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
  bool wrapLines = true;                 // false: lines run past the rectangle
  bool resizeTextForBestFit = false;     // shrink or grow within the sizes below to fit the rectangle
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

 private:
  struct LayoutFields {
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false;
    std::uint32_t lineSpacingBits = 0;   // bits, so that a NaN compares equal to itself
    bool wrapLines = false;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 0;
    int resizeTextMaxSize = 0;
    bool operator==(const LayoutFields&) const = default;
  };
  LayoutFields CurrentLayoutFields() const;

  std::string text;
  Font font;
  LayoutFields laidOutWith;
};

}  // namespace platform::ui
