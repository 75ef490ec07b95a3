#include "platform/ui/Text.h"

namespace engine {

void Text::Register(ClassBuilder<Text>& b) {
  b.Field("text", &Text::text);
  b.Field("fontSize", &Text::fontSize);
  b.Field("alignment", &Text::alignment);
  b.Field("richText", &Text::richText);
  b.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
}

void Text::SetText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  SetVerticesDirty();
}

void Text::SetFont(Font value) {
  if (value == font) return;
  font = std::move(value);
  SetVerticesDirty();
}

void Text::GetRuns(std::vector<TextRun>& out) const {
  const Color base = GetColor();
  if (richText) {
    ParseRichText(text, base, out);
    return;
  }
  out.clear();
  if (!text.empty()) out.push_back({text, base});
}

}  // namespace engine
