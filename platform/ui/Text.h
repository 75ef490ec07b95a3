#pragma once
// A label: a text (with colour markup when richText is on), a font, a size, a colour and an alignment
// in its rectangle. Shaping and glyphs are the renderer's work; it lays the runs out, builds one quad
// per glyph and applies the vertex modifiers (Graphic::ApplyVertexModifiers) to them. Without a
// renderer the label's vertices are one quad over its rectangle.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

#include <string>
#include <vector>

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Behaviour<Text, Graphic> {
 public:
  static constexpr const char* kClassName = "Text";
  static void Register(ClassBuilder<Text>& b);

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  const Font& GetFont() const { return font; }
  void SetFont(Font value);
  // The text cut into styled runs (the markup removed), in the label's colour where no tag says otherwise.
  void GetRuns(std::vector<TextRun>& out) const;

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
  std::string text;
  Font font;
};

}  // namespace engine
