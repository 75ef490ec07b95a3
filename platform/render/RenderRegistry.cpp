/*
 * Keeps one SlotList per kind of component, with the component's own registrySlot recording its
 * place. The Add and Remove methods forward to those lists, which ignore a repeated add or the
 * removal of something unlisted. Removal moves the last entry into the gap, so code that needs an
 * order takes it from the slot's sequence, which grows with each listing.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace platform::render {

RenderRegistry::RenderRegistry(engine::Engine&) { sortedCameras.reserve(8); }

const std::vector<Camera*>& RenderRegistry::CamerasInDrawOrder() {
  // The same vector is refilled on each call, so a reference from an earlier call shows the new
  // order.
  sortedCameras.assign(cameras.Items().begin(), cameras.Items().end());
  std::sort(sortedCameras.begin(), sortedCameras.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    // std::sort does not keep equal elements in order, so cameras of equal depth could change
    // places without this. Depths 0, 1, 0 with sequences 1, 2, 3 draw as 1, 3, 2.
    return a->registrySlot.sequence < b->registrySlot.sequence;
  });
  return sortedCameras;
}

CurvedWorld* RenderRegistry::ActiveCurvedWorld() const {
  CurvedWorld* newest = nullptr;
  for (CurvedWorld* c : curvedWorlds.Items()) {
    // With sequences 4 and 7 listed, 7 wins; once that one is removed, 4 takes over again.
    if (!newest || c->registrySlot.sequence > newest->registrySlot.sequence) newest = c;
  }
  return newest;
}

void RenderRegistry::AddCamera(Camera* camera) { cameras.Add(camera, camera->registrySlot); }
void RenderRegistry::RemoveCamera(Camera* camera) { cameras.Remove(camera, camera->registrySlot); }
void RenderRegistry::AddRenderer(MeshRenderer* renderer) { renderers.Add(renderer, renderer->registrySlot); }
void RenderRegistry::RemoveRenderer(MeshRenderer* renderer) { renderers.Remove(renderer, renderer->registrySlot); }
void RenderRegistry::AddLight(Light* light) { lights.Add(light, light->registrySlot); }
void RenderRegistry::RemoveLight(Light* light) { lights.Remove(light, light->registrySlot); }
void RenderRegistry::AddCurvedWorld(CurvedWorld* effect) { curvedWorlds.Add(effect, effect->registrySlot); }
void RenderRegistry::RemoveCurvedWorld(CurvedWorld* effect) { curvedWorlds.Remove(effect, effect->registrySlot); }

// The casts need the component's derived part still alive, so this has to run before its
// destructor.
void RenderRegistry::ComponentRemoved(engine::Component* component) {
  // OnDisable has normally unlisted it already; this covers a component destroyed without it.
  if (auto* c = dynamic_cast<Camera*>(component)) RemoveCamera(c);
  else if (auto* r = dynamic_cast<MeshRenderer*>(component)) RemoveRenderer(r);
  else if (auto* l = dynamic_cast<Light*>(component)) RemoveLight(l);
  else if (auto* w = dynamic_cast<CurvedWorld*>(component)) RemoveCurvedWorld(w);
}

}  // namespace platform::render
