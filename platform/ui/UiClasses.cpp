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

namespace engine {

void RegisterUiClasses() {
  RegisterClass<Button>();
  RegisterClass<Canvas>();
  RegisterClass<CanvasGroup>();
  RegisterClass<ContentSizeFitter>();
  RegisterClass<GridLayoutGroup>();
  RegisterClass<HorizontalLayoutGroup>();
  RegisterClass<Image>();
  RegisterClass<InputField>();
  RegisterClass<LayoutElement>();
  RegisterClass<RawImage>();
  RegisterClass<RectMask2D>();
  RegisterClass<RectTransform>();
  RegisterClass<ScrollRect>();
  RegisterClass<Slider>();
  RegisterClass<Text>();
  RegisterClass<TouchSurface>();
  RegisterClass<VerticalLayoutGroup>();
}

}  // namespace engine
