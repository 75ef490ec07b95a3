#include "meta/AutoScaleUILabel.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void AutoScaleUILabel::Register(engine::ClassBuilder<AutoScaleUILabel>& b) {
  b.Field("widthStart", &AutoScaleUILabel::widthStart);
  b.Field("widthPerUnit", &AutoScaleUILabel::widthPerUnit);
  b.Field("deltaWidth", &AutoScaleUILabel::deltaWidth);
  b.Ref("background", &AutoScaleUILabel::background);
}

int AutoScaleUILabel::Utf16Length(const std::string& text) {
  int units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;  // characters beyond the basic plane take two units
    i += length;
  }
  return units;
}

void AutoScaleUILabel::Awake() {
  myText = GetComponent<engine::Text>();
  auto* own = GetComponent<engine::RectTransform>();
  if (background && own) deltaWidth = background->SizeDelta().x - own->SizeDelta().x;
}

void AutoScaleUILabel::Update() {
  if (!background || !myText) return;
  const float width = widthStart + widthPerUnit * static_cast<float>(Utf16Length(myText->GetText()));
  background->SetSizeDelta({width, background->SizeDelta().y});
  if (auto* own = GetComponent<engine::RectTransform>()) own->SetSizeDelta({width - deltaWidth, own->SizeDelta().y});
}
