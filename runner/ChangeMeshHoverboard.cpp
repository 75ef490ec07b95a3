#include "runner/ChangeMeshHoverboard.h"

#include "core/Modules.h"
#include "platform/render/MeshRenderer.h"

void ChangeMeshHoverboard::Register(engine::ClassBuilder<ChangeMeshHoverboard>&) {}

void ChangeMeshHoverboard::OnEnable() {
  engine::Object* parent = GetObject().Parent();
  auto* renderer = parent ? parent->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return;
  for (const SetupMeshHoverboard& record : listHoverboard) {
    if (record.id != Modules::codeSkisUse) continue;
    renderer->SetMesh(record.mesh);
    renderer->SetMaterial(record.material);
    return;
  }
}
