/*
 * Hands each concrete widget, layout and helper component of the UI layer to the engine's class
 * registration, one call per type in alphabetical order. The function keeps no state of its own.
 */
#include "platform/ui/UiClasses.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchSurface.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform::ui {

// The type is all that a call passes, so a new widget needs its header included above and its own
// line here. HorizontalOrVerticalLayoutGroup, the base of VerticalLayoutGroup, is not in the list.
void RegisterUiClasses() {
  engine::RegisterClass<Button>();
  engine::RegisterClass<Canvas>();
  engine::RegisterClass<CanvasGroup>();
  engine::RegisterClass<ContentSizeFitter>();
  engine::RegisterClass<GridLayoutGroup>();
  engine::RegisterClass<HorizontalLayoutGroup>();
  engine::RegisterClass<Image>();
  engine::RegisterClass<InputField>();
  engine::RegisterClass<LayoutElement>();
  engine::RegisterClass<RawImage>();
  engine::RegisterClass<RectMask2D>();
  engine::RegisterClass<RectTransform>();
  engine::RegisterClass<ScrollRect>();
  engine::RegisterClass<Slider>();
  engine::RegisterClass<Text>();
  engine::RegisterClass<TouchSurface>();
  engine::RegisterClass<VerticalLayoutGroup>();
}

}  // namespace platform::ui
