#pragma once
// The lists of live cameras, mesh renderers, lights and curved-world effects that the renderer walks
// each frame. Components join when they become enabled on an active object and leave when they stop;
// nothing is rebuilt per frame, and showing or hiding objects allocates nothing once the lists have
// reached their working size.

#include "platform/engine/EngineSystem.h"
#include "platform/render/SlotList.h"

#include <vector>

namespace platform::render {
class Camera;
class CurvedWorld;
class Light;
class MeshRenderer;
}  // namespace platform::render
namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace platform::render {
class RenderRegistry : public engine::EngineSystem {
 public:
  explicit RenderRegistry(engine::Engine&);

  const std::vector<Camera*>& Cameras() const { return cameras.Items(); }           // any order
  const std::vector<Camera*>& CamerasInDrawOrder();                                  // by depth, then by age
  const std::vector<MeshRenderer*>& Renderers() const { return renderers.Items(); }  // any order
  const std::vector<Light*>& Lights() const { return lights.Items(); }
  CurvedWorld* ActiveCurvedWorld() const;    // the most recently enabled one, nullptr: a flat world

  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);
  void AddRenderer(MeshRenderer* renderer);
  void RemoveRenderer(MeshRenderer* renderer);
  void AddLight(Light* light);
  void RemoveLight(Light* light);
  void AddCurvedWorld(CurvedWorld* effect);
  void RemoveCurvedWorld(CurvedWorld* effect);

  void ComponentRemoved(engine::Component* component) override;

 private:
  SlotList<Camera> cameras{8};
  SlotList<MeshRenderer> renderers{1024};
  SlotList<Light> lights{8};
  SlotList<CurvedWorld> curvedWorlds{2};
  std::vector<Camera*> sortedCameras;        // CamerasInDrawOrder's result, reused
};
}  // namespace platform::render

