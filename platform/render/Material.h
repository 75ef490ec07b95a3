#pragma once
// How a surface is drawn: a shader by name, a main colour and texture, and named float and colour
// properties that shaders read (the sky's "_Rotation", "_Color", a curved-world shader's own values).
// Renderers share materials through shared pointers: a change shows on every renderer using it.
// Setting an existing property allocates nothing, so effects can animate one every frame.

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::render {

class Texture2D;

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shaderName(std::move(shader)) {}

  // The main colour is also the colour property "_Color".
  engine::Color MainColor() const { return mainColor; }
  void SetMainColor(engine::Color c) { mainColor = c; ++version; }
  const std::shared_ptr<Texture2D>& MainTexture() const { return mainTexture; }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) { mainTexture = std::move(texture); ++version; }

  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0) const;
  bool HasFloat(std::string_view property) const;
  void SetColor(std::string_view property, engine::Color value);
  engine::Color GetColor(std::string_view property, engine::Color fallback = engine::Color::White()) const;
  bool HasColor(std::string_view property) const;

  const std::vector<std::pair<std::string, float>>& Floats() const { return floats; }
  const std::vector<std::pair<std::string, engine::Color>>& Colors() const { return colors; }
  std::uint64_t Version() const { return version; }        // bumped on every change the renderer must see

  std::string name;                                        // for dumps and logs
  std::string shaderName = "Standard";                     // the renderer's shader by name
  int renderQueue = 2000;                                  // draw order: opaque 2000, transparent 3000
  engine::Vector2 textureScale{1, 1};                              // of the main texture
  engine::Vector2 textureOffset{0, 0};

 private:
  engine::Color mainColor = engine::Color::White();
  std::shared_ptr<Texture2D> mainTexture;
  std::vector<std::pair<std::string, float>> floats;       // few per material: a list beats a map
  std::vector<std::pair<std::string, engine::Color>> colors;
  std::uint64_t version = 0;
};

}  // namespace platform::render
