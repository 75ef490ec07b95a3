/*
 * Instantiates the template once under this object and switches the copy on.
 */
#include "runner/AddChangeMesh.h"

#include "platform/engine/Engine.h"

namespace runner {
void AddChangeMesh::Register(platform::engine::ClassBuilder<AddChangeMesh>& b) {
  b.Ref("objectCheck", &AddChangeMesh::objectCheck);
  b.Ref("created", &AddChangeMesh::created);
}

void AddChangeMesh::Start() {
  // Without a template, or with `created` already set, nothing is copied.
  if (!objectCheck || created) return;
  created = GetObject().GetEngine().Instantiate(*objectCheck, &GetObject());
  created->SetActive(true);
}
}  // namespace runner
