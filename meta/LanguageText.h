#pragma once
// Puts a text of the language tables on a label: the current language's entry and its font A
// (titles, buttons, short labels) or font B (longer notes).

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Text;
struct Font;
}  // namespace engine

class LanguageText {
 public:
  static void Set(engine::Text* label, const std::vector<std::string>& list, bool fontA = true);
  static void SetFont(engine::Text* label, bool fontA, int language);
  static engine::Font FontOf(bool fontA, int language);
  static std::shared_ptr<engine::Sprite> Flag(int language);  // the language's flag, made once; nullptr without one
};
