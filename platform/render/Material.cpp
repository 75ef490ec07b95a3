/*
 * Stores a material's named floats and colours in small lists searched from the front. Setters
 * overwrite a found entry or append a new one, and raise the version even when the value is the
 * same; getters return the caller's fallback for an unknown name.
 */
#include "platform/render/Material.h"

namespace platform::render {
namespace {
constexpr std::string_view kMainColor = "_Color";

// The pointer leads into the list and holds only until the next append, which may move the
// entries.
template <class V>
V* Find(std::vector<std::pair<std::string, V>>& list, std::string_view key) {
  for (auto& [name, value] : list) {
    if (name == key) return &value;
  }
  return nullptr;
}

template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
  for (const auto& [name, value] : list) {
    if (name == key) return &value;
  }
  return nullptr;
}
}  // namespace

void Material::SetFloat(std::string_view property, float value) {
  if (float* existing = Find(floats, property)) {
    *existing = value;
  } else {
    floats.emplace_back(std::string(property), value);
  }
  ++version;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  const float* found = Find(floats, property);
  return found ? *found : fallback;
}

bool Material::HasFloat(std::string_view property) const { return Find(floats, property) != nullptr; }

void Material::SetColor(std::string_view property, engine::Color value) {
  // "_Color" never enters the list, so Colors() does not show it. SetMainColor raises the version
  // itself, hence the early return.
  if (property == kMainColor) {
    SetMainColor(value);
    return;
  }
  if (engine::Color* existing = Find(colors, property)) {
    *existing = value;
  } else {
    colors.emplace_back(std::string(property), value);
  }
  ++version;
}

engine::Color Material::GetColor(std::string_view property, engine::Color fallback) const {
  // The main colour always exists, so the fallback is not used for it.
  if (property == kMainColor) return mainColor;
  const engine::Color* found = Find(colors, property);
  return found ? *found : fallback;
}

bool Material::HasColor(std::string_view property) const {
  return property == kMainColor || Find(colors, property) != nullptr;
}

}  // namespace platform::render
