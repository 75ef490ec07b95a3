/*
 * Binds the renderer's fields to their scene data keys and keeps the component listed in the
 * engine's RenderRegistry while it is enabled. The registry holds a bare pointer, so each OnEnable
 * needs its OnDisable.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialField.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshField.h"
#include "platform/render/RenderRegistry.h"

namespace platform::render {

void MeshRenderer::Register(engine::ClassBuilder<MeshRenderer>& b) {
  // Scene data names a library mesh and material: {"type": "MeshRenderer", "mesh": "Sphere", "material": "Gold"}.
  b.Field("mesh", &MeshRenderer::mesh);
  // This key and "materials" lead to the same member, so either one sets the whole list.
  b.Field("material", &MeshRenderer::materials);   // one material, or a list of them
  b.Field("materials", &MeshRenderer::materials);
  b.Field("castShadows", &MeshRenderer::castShadows);
  b.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::OnEnable() { GetObject().GetEngine().GetSystem<RenderRegistry>().AddRenderer(this); }

void MeshRenderer::OnDisable() { GetObject().GetEngine().GetSystem<RenderRegistry>().RemoveRenderer(this); }

const std::shared_ptr<Material>& MeshRenderer::GetMaterialShared() const {
  // The method returns a reference, so an empty list needs a null pointer that outlives the call.
  static const std::shared_ptr<Material> none;
  return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) {
    materials.push_back(std::move(material));
  } else {
    // Materials of further sub-meshes stay as they are.
    materials.front() = std::move(material);
  }
}

}  // namespace platform::render
