#pragma once
// Puts a text of the language tables on a label: the current language's entry and its font A
// (titles, buttons, short labels) or font B (longer notes).

#include <memory>
#include <string>
#include <vector>

namespace platform::render {
class Sprite;
}  // namespace platform::render
namespace platform::ui {
class Text;
struct Font;
}  // namespace platform::ui

namespace meta {
class LanguageText {
 public:
  static void Set(platform::ui::Text* label, const std::vector<std::string>& list, bool fontA = true);
  static void SetFont(platform::ui::Text* label, bool fontA, int language);
  static platform::ui::Font FontOf(bool fontA, int language);
  static std::shared_ptr<platform::render::Sprite> Flag(int language);  // the language's flag, made once; nullptr without one
};
}  // namespace meta
