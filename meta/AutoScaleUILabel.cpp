/*
 * Every frame sizes a background from the length of the label's text, then sizes the component's
 * own rectangle to keep the width gap measured in Awake. Heights stay as they are.
 */
#include "meta/AutoScaleUILabel.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace meta {
void AutoScaleUILabel::Register(platform::engine::ClassBuilder<AutoScaleUILabel>& b) {
  b.Field("widthStart", &AutoScaleUILabel::widthStart);
  b.Field("widthPerUnit", &AutoScaleUILabel::widthPerUnit);
  b.Field("deltaWidth", &AutoScaleUILabel::deltaWidth);
  b.Ref("background", &AutoScaleUILabel::background);
}

int AutoScaleUILabel::Utf16Length(const std::string& text) {
  // The label system's count: characters beyond the basic plane take two units, broken bytes one each.
  return static_cast<int>(platform::ui::Utf16Length(text));
}

void AutoScaleUILabel::Awake() {
  myText = GetComponent<platform::ui::Text>();
  auto* own = GetComponent<platform::ui::RectTransform>();
  if (background && own) deltaWidth = background->SizeDelta().x - own->SizeDelta().x;
}

void AutoScaleUILabel::Update() {
  if (!background || !myText) return;
  // With the default numbers, ten units of text give 100 + 7 * 10 = 170. If deltaWidth is 20, the
  // label's own rectangle becomes 150 wide.
  const float width = widthStart + widthPerUnit * static_cast<float>(Utf16Length(myText->GetText()));
  background->SetSizeDelta({width, background->SizeDelta().y});
  if (auto* own = GetComponent<platform::ui::RectTransform>()) own->SetSizeDelta({width - deltaWidth, own->SizeDelta().y});
}
}  // namespace meta
