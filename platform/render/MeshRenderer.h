#pragma once
// Draws a mesh at its object's placement with one material per sub-mesh (the renderer uses the first
// material for a mesh without sub-meshes). Meshes and materials are shared resources: several
// renderers may draw the same mesh, and a material change shows on all of them.

#include "platform/engine/Behaviour.h"
#include "platform/render/SlotList.h"

#include <memory>
#include <vector>

namespace platform::render {

class Material;
class Mesh;

class MeshRenderer : public engine::Behaviour<MeshRenderer> {
 public:
  static constexpr const char* kClassName = "MeshRenderer";
  static void Register(engine::ClassBuilder<MeshRenderer>& b);

  void OnEnable() override;
  void OnDisable() override;

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }
  // The first material, or nullptr.
  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
  const std::shared_ptr<Material>& GetMaterialShared() const;
  // Replaces the first material (adds one when there is none).
  void SetMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }

  bool castShadows = true;
  bool receiveShadows = true;

 private:
  template <class> friend class SlotList;
  friend class RenderRegistry;
  std::shared_ptr<Mesh> mesh;                          // what it draws
  std::vector<std::shared_ptr<Material>> materials;    // how, per sub-mesh
  ListSlot registrySlot;                               // place in the render registry
};

}  // namespace platform::render
