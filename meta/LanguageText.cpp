/*
 * Gives labels the font and text of a language, and builds the flag sprites. Set follows the
 * current language in Modules::indexLanguage, while SetFont and Flag take the language from the
 * caller. Flags are made from the AllLanguages pictures on first request and then shared through a
 * cache.
 */
#include "meta/LanguageText.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/render/Color32.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <filesystem>

namespace meta {
platform::ui::Font LanguageText::FontOf(bool fontA, int language) {
  const auto& fonts = fontA ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
  // A language without an entry gets a default-constructed font instead of an index past the list.
  if (language < 0 || language >= static_cast<int>(fonts.size())) return {};
  const auto& face = fonts[static_cast<size_t>(language)];
  // The font's name is its file name without folder or extension.
  return {std::filesystem::path(face.path).stem().string(), face.path, face.faceIndex};
}

void LanguageText::SetFont(platform::ui::Text* label, bool fontA, int language) {
  if (label) label->SetFont(FontOf(fontA, language));
}

void LanguageText::Set(platform::ui::Text* label, const std::vector<std::string>& list, bool fontA) {
  // An empty list leaves both font and text as they were.
  if (!label || list.empty()) return;
  label->SetFont(FontOf(fontA, core::Modules::indexLanguage));
  label->SetText(AllLanguages::Pick(list, core::Modules::indexLanguage));
}

std::shared_ptr<platform::render::Sprite> LanguageText::Flag(int language) {
  static std::vector<std::shared_ptr<platform::render::Sprite>> flags;
  if (language < 0 || language >= static_cast<int>(AllLanguages::listIconLang.size())) return nullptr;
  // A changed number of languages drops every cached flag; sprites already handed out live on
  // through their shared pointers.
  if (flags.size() != AllLanguages::listIconLang.size()) flags.assign(AllLanguages::listIconLang.size(), nullptr);
  auto& flag = flags[static_cast<size_t>(language)];
  if (!flag) {
    const auto& picture = AllLanguages::listIconLang[static_cast<size_t>(language)];
    auto texture = std::make_shared<platform::render::Texture2D>(picture.width, picture.height);
    std::vector<platform::render::Color32> pixels(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    // Pictures are stored top row first; textures bottom row first.
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const size_t from = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
        // Row y goes to height - 1 - y: in a picture three rows high, row 0 lands in row 2. The
        // columns keep their order, so the flag is turned over but not mirrored. The source needs
        // four bytes per pixel.
        pixels[static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
            {picture.rgba[from], picture.rgba[from + 1], picture.rgba[from + 2], picture.rgba[from + 3]};
      }
    }
    texture->SetPixels32(pixels);
    texture->name = "Flag" + AllLanguages::listLangShort[static_cast<size_t>(language)];
    flag = platform::render::Sprite::Create(std::move(texture));
  }
  return flag;
}
}  // namespace meta
