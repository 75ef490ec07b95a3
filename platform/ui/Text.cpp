/*
 * Holds what a label shows and marks its vertices dirty when that changes. SetText and SetFont do
 * so at once, while the public layout fields are compared once a frame with the copy in
 * laidOutWith.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <bit>

namespace platform::ui {

void Text::Register(engine::ClassBuilder<Text>& b) {
  b.Field("text", &Text::text);
  b.Field("fontSize", &Text::fontSize);
  b.Field("alignment", &Text::alignment);
  b.Field("richText", &Text::richText);
  b.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  b.Field("resizeTextMinSize", &Text::resizeTextMinSize);
  b.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

int Text::BestFitMinSize() const { return std::max(1, resizeTextMinSize); }

// Built on the corrected minimum, so the bounds never cross: sizes 20 and 12 give 20 and 20.
int Text::BestFitMaxSize() const { return std::max(BestFitMinSize(), resizeTextMaxSize); }

Text::LayoutFields Text::CurrentLayoutFields() const {
  return {fontSize,  fontStyle, alignment, richText, std::bit_cast<std::uint32_t>(lineSpacing), wrapLines,
          resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize};
}

void Text::LateUpdate() {
  const LayoutFields now = CurrentLayoutFields();
  // laidOutWith starts with fontSize 0, so a new label with the default 14 is marked on its first
  // pass.
  if (now == laidOutWith) return;
  laidOutWith = now;
  SetVerticesDirty();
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
  const engine::Color base = GetColor();
  if (richText) {
    ParseRichText(text, base, out);
    return;
  }
  // The caller's vector is emptied first, so an empty text yields no runs.
  out.clear();
  if (!text.empty()) out.push_back({text, base});
}

}  // namespace platform::ui
