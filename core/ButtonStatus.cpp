/*
 * Switches a button between its enabled and disabled look. Enable and Disable both go through
 * Apply, which records the state, sets whether the button reacts, and recolors its parts; Register
 * exposes the two methods, the references and the colors by name.
 */
#include "core/ButtonStatus.h"

#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace core {
void ButtonStatus::Register(platform::engine::ClassBuilder<ButtonStatus>& b) {
  b.Method("Enable", &ButtonStatus::Enable);
  b.Method("Disable", &ButtonStatus::Disable);
  b.Ref("myBackground", &ButtonStatus::myBackground);
  b.Ref("myText", &ButtonStatus::myText);
  b.Ref("myIcon", &ButtonStatus::myIcon);
  b.Field("enableColorBackground", &ButtonStatus::enableColorBackground);
  b.Field("disableColorBackground", &ButtonStatus::disableColorBackground);
  b.Field("enableColorText", &ButtonStatus::enableColorText);
  b.Field("disableColorText", &ButtonStatus::disableColorText);
}

void ButtonStatus::Enable() { Apply(true); }

void ButtonStatus::Disable() { Apply(false); }

// The Selectable and the three references are each optional: a missing one is skipped and the rest
// still change. Text and icon share one color.
void ButtonStatus::Apply(bool enabled) {
  enabledLook = enabled;
  if (auto* button = GetComponent<platform::ui::Selectable>()) button->SetInteractable(enabled);
  if (myBackground) myBackground->SetColor(enabled ? enableColorBackground : disableColorBackground);
  const platform::engine::Color front = enabled ? enableColorText : disableColorText;
  if (myText) myText->SetColor(front);
  if (myIcon) myIcon->SetColor(front);
}
}  // namespace core
