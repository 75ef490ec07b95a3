#pragma once
// Draws an engine's frame with OpenGL 3.3 core (a context must be current on this thread while it is
// built, used and destroyed): every screen camera in depth order with the world batched by shading,
// texture and render queue, one directional light (a default sun when the scene has none) plus
// ambient, linear fog and the world bend; then the interface canvases over the whole screen.
//
// Per camera: opaque geometry, front to back within each batch; the sky (materials of shader "Sky":
// unlit, no fog, no bend, centred on the camera, turned about the vertical axis by the material's
// "_Rotation" degrees) on the far plane, behind everything; then, blended and without depth writes,
// blob shadows (shader "Shadow") and transparent materials (render queue 3000 and up) from back to
// front; last the live particles of every particle system as camera-facing quads in one draw.
// Shaders named "Unlit..." skip the light. Cameras with a target texture draw into a frame buffer of
// its size first (copied to its CPU side when it asks for read-back); raw images show those pictures.
//
// Until the game's scenery has meshes, box colliders of the road, barriers, runner, items and chaser
// layers that have no mesh renderer are drawn as flat-coloured boxes (sliced so the bend curves them).

#include "platform/gl/GlShaders.h"
#include "platform/gl/UiBatch.h"
#include "platform/gl/WorldBatch.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::render {
class Camera;
class MeshRenderer;
class RenderTexture;
class Texture2D;
}  // namespace platform::render
namespace platform::engine {
class Engine;
class Object;
}  // namespace platform::engine
namespace platform::particles {
class ParticleSystem;
}  // namespace platform::particles

namespace platform::gl {

struct FrameStats {
  int drawCalls = 0;
  int worldVertices = 0;
  int uiVertices = 0;
  int culled = 0;           // meshes left out: wholly behind the camera, past the far plane or the fog
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and makes the buffers; false with `error` when the context cannot.
  bool Initialize(std::string* error);
  void Render(engine::Engine& engine, int width, int height);
  const FrameStats& Stats() const { return stats; }
  // The frame buffer's pixels as RGBA rows from the top row down.
  void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

  bool drawColliderBoxes = true;              // colliders without a model of their own, as boxes
  static constexpr float kBoxSliceLength = 4;  // metres
  static constexpr float kFogCullMargin = 20;  // metres past the fog's end still drawn

 private:
  struct Program {
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    int Uniform(const char* name);
  };
  struct GpuTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
  };
  struct GpuTarget {
    unsigned framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::int64_t lastUsed = 0;
  };
  struct Item {
    const render::MeshRenderer* renderer;
    const render::Texture2D* texture;
    int renderQueue;
    WorldShading shading;
    int pass;        // 1 opaque, 2 sky, 3 blended
    float distance;  // squared, from the camera: blended items go back to front
  };

  void DrawCamera(engine::Engine& engine, render::Camera& camera);
  void BuildWorld(engine::Engine& engine, const render::Camera& camera);
  void AddItem(const Item& item, const render::Camera& camera);
  void CollectScene(const engine::Object& object, const render::Camera& camera);  // boxes and particle systems
  static bool HasLook(const engine::Object& object, int depth);
  void AddParticles(const render::Camera& camera);
  void DrawUi(engine::Engine& engine, int width, int height);
  unsigned TextureFor(const render::Texture2D* texture);
  unsigned AtlasTexture();
  GpuTarget* TargetFor(const render::RenderTexture& target);
  static void Release(GpuTarget& target);
  static bool Compile(Program& program, ShaderStage vertex, ShaderStage fragment, std::string* error);

  Program world, worldFlat, worldTextured, ui;  // world surfaces: plain, flat-shaded models, textured; the interface
  unsigned worldVao = 0, worldVbo = 0, worldIbo = 0;
  unsigned uiVao = 0, uiVbo = 0, uiIbo = 0;
  unsigned whiteTexture = 0, atlasTexture = 0, dotTexture = 0;
  int atlasWidth = 0, atlasHeight = 0;
  std::uint64_t atlasGeneration = 0;
  WorldBatch batch;
  UiBatch uiBatch;
  std::vector<Item> items;
  std::vector<const particles::ParticleSystem*> particleSystems;  // of this camera's frame
  std::unordered_map<const render::Texture2D*, GpuTexture> textures;
  std::unordered_map<const render::RenderTexture*, GpuTarget> targets;
  std::int64_t frameNumber = 0;
  FrameStats stats;
};

}  // namespace platform::gl
