#pragma once
// A board model that takes the look of the board in use: when enabled, the first record whose id is
// codeSkisUse gives the parent object's renderer its mesh and material. No match: nothing changes.

#include "platform/engine/Behaviour.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::render {
class Material;
class Mesh;
}  // namespace platform::render

namespace runner {
struct SetupMeshHoverboard {
  SetupMeshHoverboard() = default;
  SetupMeshHoverboard(std::string idValue, std::shared_ptr<platform::render::Mesh> meshValue,
                      std::shared_ptr<platform::render::Material> materialValue)
      : id(std::move(idValue)), mesh(std::move(meshValue)), material(std::move(materialValue)) {}
  std::string id;
  std::shared_ptr<platform::render::Mesh> mesh;
  std::shared_ptr<platform::render::Material> material;
};

class ChangeMeshHoverboard : public platform::engine::Behaviour<ChangeMeshHoverboard> {
 public:
  static constexpr const char* kClassName = "ChangeMeshHoverboard";
  static void Register(platform::engine::ClassBuilder<ChangeMeshHoverboard>& b);

  void OnEnable() override;

  std::vector<SetupMeshHoverboard> listHoverboard;  // filled by the code that loads the boards' models
};
}  // namespace runner
