#pragma once
// A one-line text field. A click on it starts editing; typed text arrives from the platform through
// the interface system (UISystem::QueueTextInput) and goes to the field being edited; Return or a press
// elsewhere ends the edit and calls the onEndEdit bindings with the text. Typed text is checked: broken
// UTF-8 and control characters are dropped, and characterLimit (0: none) counts characters.

#include "platform/engine/Behaviour.h"
#include "platform/ui/MethodBinding.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Graphic;
class Text;

class InputField : public engine::Behaviour<InputField, Selectable> {
 public:
  static constexpr const char* kClassName = "InputField";
  static void Register(engine::ClassBuilder<InputField>& b);

  void OnEnable() override;
  void OnDisable() override;

  const std::string& GetText() const { return text; }
  void SetText(std::string value);                  // cut to the character limit; no event
  int CharacterLimit() const { return characterLimit; }
  void SetCharacterLimit(int limit);                // 0: none; cuts the text when it is longer
  bool IsFocused() const { return focused; }
  void ActivateInputField();                        // starts editing (when it can be used)
  void DeactivateInputField();                      // ends editing: onEndEdit with the text

  // Editing (the interface system calls these for the field being edited).
  void AppendTypedText(std::string_view utf8);
  void Backspace();

  void AddOnEndEdit(engine::Object* target, std::string method, engine::Value argument = {});
  void ClearOnEndEdit();

  std::uint32_t HandledPointerEvents() const override { return kPointerPress | kPointerClick; }
  void OnPointerClick(const PointerEventData& e) override;

  Text* textComponent = nullptr;                    // shows the text
  Graphic* placeholder = nullptr;                   // shown while the text is empty

 private:
  void UpdateLabel();

  std::string text;
  int characterLimit = 0;
  bool focused = false;
  std::vector<engine::Object*> onEndEditTargets;            // onEndEditTargets[i] receives onEndEditCalls[i]
  std::vector<MethodBinding> onEndEditCalls;
};

}  // namespace platform::ui
