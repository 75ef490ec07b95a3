/*
 * Keeps the text of a one-line field, edits it by whole UTF-8 characters and mirrors it into the
 * label and placeholder. A click focuses the field and registers it with UISystem; typed text and
 * Backspace then change the text and finish in UpdateLabel. Ending the edit notifies UISystem
 * before the bindings run. Targets and calls sit in two parallel vectors, so both must grow and
 * shrink together.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace platform::ui {
namespace {
// Length in bytes of the valid UTF-8 character at the start of `s`, 0 when it is not one.
size_t ValidCharacterLength(std::string_view s) {
  // Reads the first byte unchecked, so callers must pass a non-empty view.
  const auto b0 = static_cast<unsigned char>(s[0]);
  // A continuation byte, 0xc0, 0xc1 or anything above 0xf4 cannot start a character and gives 0.
  size_t n = b0 < 0x80 ? 1 : (b0 >= 0xc2 && b0 <= 0xdf) ? 2 : (b0 >= 0xe0 && b0 <= 0xef) ? 3 : (b0 >= 0xf0 && b0 <= 0xf4) ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  // Keeps the payload bits of the lead byte; each later byte adds six. Bytes 0xc3 0xa9 give 3,
  // then (3 << 6) | 0x29 = 0xe9.
  std::uint32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1fu) : n == 3 ? (b0 & 0x0fu) : (b0 & 0x07u);
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b >> 6) != 0x2) return 0;
    cp = (cp << 6) | (b & 0x3fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  // Control characters (C0, DEL, C1) never belong in a one-line field.
  if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0)) return 0;
  return n;
}

size_t CountCharacters(std::string_view s) {
  size_t count = 0;
  // Continuation bytes have 10 as their top bits, so counting the other bytes counts characters
  // without decoding.
  for (unsigned char c : s) count += (c >> 6) != 0x2;
  return count;
}

// Cuts `s` after `limit` characters (0: no limit).
void CutToLimit(std::string& s, int limit) {
  if (limit <= 0) return;
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Stops at the lead byte of the first character past the limit, so no character is split.
    if ((static_cast<unsigned char>(s[i]) >> 6) != 0x2 && count++ == static_cast<size_t>(limit)) {
      s.resize(i);
      return;
    }
  }
}
}  // namespace

void InputField::Register(engine::ClassBuilder<InputField>& b) {
  b.Field("text", &InputField::text);
  b.Field("characterLimit", &InputField::characterLimit);
  b.Ref("textComponent", &InputField::textComponent);
  b.Ref("placeholder", &InputField::placeholder);
  b.RefList("onEndEditTargets", &InputField::onEndEditTargets);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Ends the edit through the normal path, so a field disabled while focused still calls its
  // onEndEdit bindings.
  if (focused) DeactivateInputField();
}

void InputField::SetText(std::string value) {
  CutToLimit(value, characterLimit);
  text = std::move(value);
  UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit = limit < 0 ? 0 : limit;
  if (CountCharacters(text) > static_cast<size_t>(characterLimit) && characterLimit > 0) SetText(text);
}

void InputField::ActivateInputField() {
  if (focused || !IsInteractable()) return;
  focused = true;
  GetObject().GetEngine().GetSystem<UISystem>().SetFocusedField(this);
}

void InputField::DeactivateInputField() {
  if (!focused) return;
  // Cleared before the calls below, so a handler that ends the edit again returns at once.
  focused = false;
  GetObject().GetEngine().GetSystem<UISystem>().FocusLost(this);
  // Copies, because a handler may add or clear bindings while they are being invoked.
  const std::vector<engine::Object*> targets = onEndEditTargets;
  const std::vector<MethodBinding> calls = onEndEditCalls;
  InvokeBindings(targets, calls, engine::Value(text), "onEndEdit");
}

void InputField::AppendTypedText(std::string_view utf8) {
  size_t count = CountCharacters(text);
  size_t i = 0;
  bool changed = false;
  while (i < utf8.size()) {
    const size_t n = ValidCharacterLength(utf8.substr(i));
    if (n == 0) {
      ++i;  // a broken or control byte is dropped
      continue;
    }
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    text.append(utf8.substr(i, n));
    ++count;
    changed = true;
    i += n;
  }
  if (changed) UpdateLabel();
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a multi-byte character goes as a
  // whole.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) >> 6) == 0x2) --end;
  text.resize(end);
  UpdateLabel();
}

void InputField::AddOnEndEdit(engine::Object* target, std::string method, engine::Value argument) {
  onEndEditTargets.push_back(target);
  onEndEditCalls.push_back({std::move(method), std::move(argument)});
}

void InputField::ClearOnEndEdit() {
  onEndEditTargets.clear();
  onEndEditCalls.clear();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::UpdateLabel() {
  if (textComponent) textComponent->SetText(text);
  if (placeholder) placeholder->SetEnabled(text.empty());
}

}  // namespace platform::ui
