/*
 * Looks up codeSkisUse on each enable and copies the matching record onto the parent's
 * MeshRenderer, so a new choice of board shows at the next enable.
 */
#include "runner/ChangeMeshHoverboard.h"

#include "core/Modules.h"
#include "platform/render/MeshRenderer.h"

namespace runner {
void ChangeMeshHoverboard::Register(platform::engine::ClassBuilder<ChangeMeshHoverboard>&) {}

void ChangeMeshHoverboard::OnEnable() {
  platform::engine::Object* parent = GetObject().Parent();
  auto* renderer = parent ? parent->GetComponent<platform::render::MeshRenderer>() : nullptr;
  if (!renderer) return;
  // listHoverboard has to be filled before the enable.
  for (const SetupMeshHoverboard& record : listHoverboard) {
    if (record.id != core::Modules::codeSkisUse) continue;
    renderer->SetMesh(record.mesh);
    renderer->SetMaterial(record.material);
    return;
  }
}
}  // namespace runner
