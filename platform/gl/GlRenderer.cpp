/*
 * Draws a whole frame with OpenGL: first the cameras that fill render textures, then those that
 * draw to the window, then the interface on top. For each camera the scene is filtered, sorted and
 * turned into one vertex batch, which is uploaded and drawn range by range. The batch and its
 * lists are shared by the cameras and rebuilt for each one, while textures and render targets stay
 * cached on the GPU until they have been idle for long enough. Initialize must succeed before
 * Render, and a context must be current for both and for destruction.
 */
#include "platform/gl/GlRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Object.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform::gl {
namespace {

constexpr std::int64_t kTextureIdleFrames = 600;  // a texture not drawn for 10 s leaves the GPU
constexpr int kDotSize = 32;                       // the particles' round dot, in texels

// A missing material counts as Lit, and so does a shader name not recognised here. "Unlit" is
// matched as a prefix, so "Unlit/Color" is Unlit too, while "Sky" and "Shadow" must match exactly.
WorldShading ShadingFor(const render::Material* m) {
  if (!m) return WorldShading::Lit;
  const std::string& shader = m->shaderName;
  if (shader == "Sky") return WorldShading::Sky;
  if (shader == "Shadow") return WorldShading::Shadow;
  if (shader.starts_with("Unlit")) return WorldShading::Unlit;
  return WorldShading::Lit;
}

// Column-major view-projection of a camera that looks along its object's +z (a left-handed world).
void ViewProjection(const render::Camera& camera, float out[16]) {
  const engine::Object& o = camera.GetObject();
  const engine::Vector3 p = o.Position(), r = o.Right(), u = o.Up(), f = o.Forward();
  // Each row projects a point on one camera axis, and the last column subtracts the camera's own
  // position along it. For an unrotated camera at z = 5, a point at z = 8 gets view depth 3.
  const float view[3][4] = {{r.x, r.y, r.z, -engine::Vector3::Dot(r, p)},
                            {u.x, u.y, u.z, -engine::Vector3::Dot(u, p)},
                            {f.x, f.y, f.z, -engine::Vector3::Dot(f, p)}};
  // The clamps keep near above zero and far beyond near, so the divisions by fa - n below never
  // divide by zero.
  const float n = std::max(camera.nearClipPlane, 0.001f);
  const float fa = std::max(camera.farClipPlane, n + 0.001f);
  const float aspect = camera.Aspect();
  float sx, sy, zz, zw, wz;  // clip.x = sx x, clip.y = sy y, clip.z = zz z + zw, clip.w = wz z (+ 1 orthographic)
  float ww = 0;
  if (camera.orthographic) {
    const float h = std::max(camera.orthographicSize, 0.001f);
    // The orthographic size is half the visible height: size 5 with aspect 2 gives sy 0.2 and sx
    // 0.1, so y from -5 to 5 and x from -10 to 10 fill the view.
    sy = 1 / h;
    sx = sy / aspect;
    zz = 2 / (fa - n);
    zw = -(fa + n) / (fa - n);
    wz = 0;
    ww = 1;
  } else {
    // The field of view is the vertical angle in degrees; 90 gives a half angle of 45 and a scale
    // of 1.
    sy = 1 / std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    sx = sy / aspect;
    // Maps view depth n to -1 and fa to 1 after the division by w. With n = 1 and fa = 3, zz is 2
    // and zw is -3: depth 1 gives -1 / 1, and depth 3 gives 3 / 3.
    zz = (fa + n) / (fa - n);
    zw = -2 * fa * n / (fa - n);
    wz = 1;
  }
  // rows of clip = P * V
  float rows[4][4];
  for (int c = 0; c < 4; ++c) {
    rows[0][c] = sx * view[0][c];
    rows[1][c] = sy * view[1][c];
    rows[2][c] = zz * view[2][c] + (c == 3 ? zw : 0);
    rows[3][c] = wz * view[2][c] + (c == 3 ? ww : 0);
  }
  // Transposes the rows into OpenGL's column order: the translation in rows[0][3] lands in
  // out[12].
  for (int c = 0; c < 4; ++c) {
    for (int r2 = 0; r2 < 4; ++r2) out[c * 4 + r2] = rows[r2][c];
  }
}

// Returns 0 on failure, with the shader already deleted and the driver's log, cut to 1023
// characters, in `error`. The pointer is written without a check, so callers must pass a real
// string.
unsigned CompileStage(GLenum kind, const std::string& source, std::string* error) {
  const unsigned shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string("shader compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Asks the driver once for each name and keeps the answer. A name the linked program does not use
// is kept as -1, which the glUniform calls ignore, so the same list of uniforms can be set on
// programs that use different parts of it.
int GlRenderer::Program::Uniform(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const int location = glGetUniformLocation(id, name);
  uniforms.emplace(name, location);
  return location;
}

GlRenderer::GlRenderer() = default;

// Ids still at 0 are skipped, so a renderer whose Initialize stopped halfway can be destroyed too.
GlRenderer::~GlRenderer() {
  for (auto& [key, t] : targets) Release(t);
  for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  if (atlasTexture) glDeleteTextures(1, &atlasTexture);
  if (dotTexture) glDeleteTextures(1, &dotTexture);
  const unsigned buffers[] = {worldVbo, worldIbo, uiVbo, uiIbo};
  for (unsigned b : buffers) {
    if (b) glDeleteBuffers(1, &b);
  }
  if (worldVao) glDeleteVertexArrays(1, &worldVao);
  if (uiVao) glDeleteVertexArrays(1, &uiVao);
  if (world.id) glDeleteProgram(world.id);
  if (worldFlat.id) glDeleteProgram(worldFlat.id);
  if (worldTextured.id) glDeleteProgram(worldTextured.id);
  if (ui.id) glDeleteProgram(ui.id);
}

bool GlRenderer::Compile(Program& program, ShaderStage vertex, ShaderStage fragment, std::string* error) {
  const unsigned vs = CompileStage(GL_VERTEX_SHADER, ShaderSource(vertex, ShaderDialect::Glsl330), error);
  if (!vs) return false;
  const unsigned fs = CompileStage(GL_FRAGMENT_SHADER, ShaderSource(fragment, ShaderDialect::Glsl330), error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program.id = glCreateProgram();
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  // Locations take effect at the next link, so they must be set before it. They are the same slot
  // numbers that Initialize uses for both vertex arrays; names a shader lacks do no harm.
  glBindAttribLocation(program.id, 0, "aPosition");
  glBindAttribLocation(program.id, 1, "aNormal");
  glBindAttribLocation(program.id, 2, "aColor");
  glBindAttribLocation(program.id, 3, "aUv");
  glLinkProgram(program.id);
  // The program keeps attached shaders alive, so they are only marked here and go away together
  // with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
    *error = std::string("shader link failed: ") + log;
    return false;
  }
  return true;
}

// On false, `error` holds the reason and the renderer must not be used for drawing. Objects made
// up to then stay in the members for the destructor to free.
bool GlRenderer::Initialize(std::string* error) {
  // Room for a run's frame from the start, so that the lists do not grow during the first run.
  items.reserve(1024);
  particleSystems.reserve(64);
  if (!Compile(world, ShaderStage::WorldVertex, ShaderStage::WorldFragment, error)) return false;
  if (!Compile(worldFlat, ShaderStage::WorldFlatVertex, ShaderStage::WorldFlatFragment, error)) return false;
  if (!Compile(worldTextured, ShaderStage::WorldTexturedVertex, ShaderStage::WorldTexturedFragment, error)) return false;
  if (!Compile(ui, ShaderStage::UiVertex, ShaderStage::UiFragment, error)) return false;

  glGenVertexArrays(1, &worldVao);
  glBindVertexArray(worldVao);
  glGenBuffers(1, &worldVbo);
  glGenBuffers(1, &worldIbo);
  // The vertex array must be bound first: it records the index buffer binding directly, and the
  // vertex buffer through each glVertexAttribPointer call below. Drawing later needs only the
  // vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, worldVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIbo);
  constexpr GLsizei ws = sizeof(WorldVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ws, reinterpret_cast<void*>(offsetof(WorldVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, ws, reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
  glEnableVertexAttribArray(2);
  // GL_TRUE turns the colour bytes 0 to 255 into 0 to 1 for the shader. Types, counts and offsets
  // here must follow the layout of WorldVertex.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, ws, reinterpret_cast<void*>(offsetof(WorldVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, ws, reinterpret_cast<void*>(offsetof(WorldVertex, uv)));

  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  constexpr GLsizei us = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glBindVertexArray(0);

  // Stands in wherever there is no picture. DrawCamera also compares ids with this one to tell
  // whether a range needs the textured program.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and a texture without them is incomplete and
  // samples as black, so a plain filter must be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A white dot whose alpha falls off smoothly to its rim: particles are soft round sprites.
  std::vector<std::uint8_t> dot(static_cast<size_t>(kDotSize) * kDotSize * 4, 255);
  for (int y = 0; y < kDotSize; ++y) {
    for (int x = 0; x < kDotSize; ++x) {
      // Samples at texel centres, scaled so that the square runs from -1 to 1 on both axes.
      const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2 - 1;
      const float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Only alpha changes; red, green and blue stay at 255. The factor keeps the dot solid out to
      // radius 0.6 and fades it from there: at radius 0.8 edge is 0.2, which gives 0.5 and alpha
      // 127, and at 1 or beyond alpha is 0.
      dot[(static_cast<size_t>(y) * kDotSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::min(1.0f, edge * 2.5f) * 255);
    }
  }
  glGenTextures(1, &dotTexture);
  glBindTexture(GL_TEXTURE_2D, dotTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDotSize, kDotSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // OpenGL holds an error until it is asked for, so this also reports one raised by earlier calls,
  // even from before Initialize.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    *error = "OpenGL error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  return true;
}

void GlRenderer::Render(engine::Engine& engine, int width, int height) {
  // Raised before anything is drawn, because the caches stamp their entries with this number and
  // the cleanup at the end compares against it.
  ++frameNumber;
  stats = {};
  glViewport(0, 0, width, height);
  // A scissor left on would limit the clear. The whole window has to turn black, as the cameras'
  // rectangles need not cover all of it.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  auto& registry = engine.GetSystem<render::RenderRegistry>();
  // Pictures for the interface first, so that raw images show this frame's.
  for (render::Camera* camera : registry.CamerasInDrawOrder()) {
    render::RenderTexture* target = camera->TargetTexture().get();
    // A target is drawn only on request, and the request is cleared after drawing, so each new
    // picture needs a new one. If TargetFor fails, the request stays and the next frame tries
    // again.
    if (!camera->IsActiveAndEnabled() || !target || !target->DrawRequested()) continue;
    GpuTarget* gpu = TargetFor(*target);
    if (!gpu) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer);
    DrawCamera(engine, *camera);
    // The size test makes sure the pixel store holds exactly width times height pixels before
    // OpenGL writes into it. Rows arrive from the bottom up and are kept that way, and the read
    // waits for the GPU to finish drawing.
    if (target->readBack && static_cast<int>(target->Pixels().size()) == target->Width() * target->Height()) {
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, target->Width(), target->Height(), GL_RGBA, GL_UNSIGNED_BYTE, target->MutablePixels().data());
      target->MarkFilled();
    }
    target->ClearDrawRequest();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  for (render::Camera* camera : registry.CamerasInDrawOrder()) {
    if (camera->IsActiveAndEnabled() && !camera->TargetTexture()) DrawCamera(engine, *camera);
  }
  DrawUi(engine, width, height);
  // Both caches use the same limit: an entry last used in frame 1000 goes at the end of frame
  // 1600. For a target, use means being drawn into; showing it in the interface does not renew the
  // stamp.
  std::erase_if(targets, [this](auto& entry) {
    if (frameNumber - entry.second.lastUsed < kTextureIdleFrames) return false;
    GpuTarget gone = entry.second;
    Release(gone);
    return true;
  });
  std::erase_if(textures, [this](auto& entry) {
    if (frameNumber - entry.second.lastUsed < kTextureIdleFrames) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
}

void GlRenderer::BuildWorld(engine::Engine& engine, const render::Camera& camera) {
  // These lists hold raw pointers into the scene, so they are valid for this camera's drawing only
  // and are emptied before each build.
  batch.Clear();
  items.clear();
  particleSystems.clear();
  const engine::Vector3 eye = camera.GetObject().Position();
  const engine::Vector3 forward = camera.GetObject().Forward();
  // Past the end of a linear fog everything is the fog's colour, and past the far plane nothing is
  // drawn: meshes wholly beyond either, or wholly behind the camera, are left out. The margin covers
  // the world bend, which moves far geometry by some metres.
  const auto& settings = engine.GetSystem<render::RenderSettings>();
  float reach = camera.farClipPlane;
  if (settings.fog && settings.fogMode == render::FogMode::Linear && settings.fogEndDistance > 0) {
    reach = std::min(reach, settings.fogEndDistance + kFogCullMargin);
  }
  auto& registry = engine.GetSystem<render::RenderRegistry>();
  for (render::MeshRenderer* r : registry.Renderers()) {
    if (!r->IsActiveAndEnabled() || !r->GetMesh() || !camera.IsLayerDrawn(r->GetObject().Layer())) continue;
    const render::Material* m = r->GetMaterial();
    // A renderer without a material sorts at queue 2000.
    const int queue = m ? m->renderQueue : 2000;
    const WorldShading shading = ShadingFor(m);
    // The pass number is the first sorting key: 1 for opaque, 2 for sky, 3 for blended. AddItem
    // calls are split at this boundary further down, so the numbers must keep their order.
    const int pass = shading == WorldShading::Sky ? 2 : IsBlended(shading, queue) ? 3 : 1;
    const engine::Vector3 offset = r->GetObject().Position() - eye;
    if (shading != WorldShading::Sky) {
      const engine::Vector3 scale = r->GetObject().LossyScale();
      // The largest scale on one axis stretches the bounding sphere enough for the others. A mesh
      // of radius 2 scaled by (1, 3, -2) gets radius 6, and at distance 50 its nearest possible
      // point is 44 away.
      const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      const render::Mesh& mesh = *r->GetMesh();
      const float radius = mesh.BoundingRadius() * largest;
      const float nearest = offset.Magnitude() - radius;
      // A detail distance of 0 means no limit. The last test drops a mesh only when its whole
      // sphere lies behind the camera's plane, so one the camera stands inside is kept.
      if (nearest > reach || (mesh.detailDistance > 0 && nearest > mesh.detailDistance) ||
          engine::Vector3::Dot(offset, forward) < -radius) {
        ++stats.culled;
        continue;
      }
    }
    // Squared distance is enough for sorting, as it orders items just as the distance does and
    // saves the root.
    items.push_back({r, m ? m->MainTexture().get() : nullptr, queue, shading, pass,
                     engine::Vector3::Dot(offset, offset)});
  }
  // Opaque meshes go front to back inside their (queue, shading, texture) range, so that the depth
  // test spares the pixels they hide (fill rate is what a software renderer runs short of); blended
  // ones go back to front.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    // For blended items distance comes before shading and texture: the right order of overlapping
    // panes matters more than fewer state changes. Equal distances fall through to the keys below.
    if (a.pass == 3 && a.distance != b.distance) return a.distance > b.distance;
    if (a.shading != b.shading) return a.shading < b.shading;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.distance < b.distance;
  });
  // Opaque meshes, the debug boxes (opaque too), the sky on the far plane where nothing else was
  // drawn, blended meshes, then the particles.
  size_t next = 0;
  // Stops at the first sky or blended item; the second loop goes on from the same index after the
  // boxes were added.
  for (; next < items.size() && items[next].pass < 2; ++next) AddItem(items[next], camera);
  for (size_t i = 0; i < engine.RootCount(); ++i) CollectScene(*engine.Root(i), camera);
  for (; next < items.size(); ++next) AddItem(items[next], camera);
  AddParticles(camera);
}

void GlRenderer::AddItem(const Item& item, const render::Camera& camera) {
  const engine::Object& o = item.renderer->GetObject();
  const render::Material* m = item.renderer->GetMaterial();
  Placement placement{o.Position(), o.Rotation(), o.LossyScale()};
  // `m` is not null here, as ShadingFor gives Sky only for a material with that shader name.
  if (item.shading == WorldShading::Sky) {
    // The sky goes with the camera and turns about the vertical axis.
    placement.position = camera.GetObject().Position();
    placement.rotation = engine::Quaternion::Euler(0, m->GetFloat("_Rotation"), 0) * placement.rotation;
  }
  batch.AddMesh(*item.renderer->GetMesh(), placement, m ? m->MainColor() : engine::Color::White(), item.texture,
                item.renderQueue, item.shading);
}

// A collider whose object, or whose parent, draws a model (on itself or on a child or grandchild, as
// items carry their look on a child and characters on their body's parts) is seen through that
// model; only colliders with no look at all are drawn as boxes, so that nothing solid on the road is
// ever invisible.
bool GlRenderer::HasLook(const engine::Object& object, int depth) {
  // The component alone counts as a look; whether it is enabled or has a mesh is not asked. Depth
  // 2 reaches grandchildren, and the caller also starts from the parent, which brings in siblings
  // and their children.
  if (object.GetComponent<render::MeshRenderer>()) return true;
  if (depth == 0) return false;
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    if (HasLook(*object.Child(i), depth - 1)) return true;
  }
  return false;
}

void GlRenderer::CollectScene(const engine::Object& object, const render::Camera& camera) {
  // An inactive object ends the walk for its whole subtree, while a layer this camera does not
  // draw hides only the object itself and its children are still visited.
  if (!object.ActiveInHierarchy()) return;
  const bool drawn = camera.IsLayerDrawn(object.Layer());
  const engine::Color color = engine::Layers::ColliderColour(object.Layer());
  // The cheap tests come first, so the walk through children in HasLook runs only for objects that
  // could get a box. A layer colour with alpha 0 means its colliders are not shown.
  if (drawColliderBoxes && color.a > 0 && drawn && !HasLook(object, 2) && !(object.Parent() && HasLook(*object.Parent(), 2))) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
      auto* box = dynamic_cast<physics::BoxCollider*>(object.ComponentAt(i));
      if (!box || !box->IsActiveAndEnabled()) continue;
      engine::Vector3 center, half;
      engine::Quaternion rotation;
      box->WorldBox(center, rotation, half);
      batch.AddSlicedBox(center, rotation, half, color, kBoxSliceLength);
    }
  }
  if (drawn) {
    // Particle systems are only gathered here and added by AddParticles at the very end of the
    // batch, so that they are drawn after the other blended items.
    const auto* particles = object.GetComponent<particles::ParticleSystem>();
    if (particles && particles->IsActiveAndEnabled() && particles->ParticleCount() > 0) particleSystems.push_back(particles);
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectScene(*object.Child(i), camera);
}

void GlRenderer::AddParticles(const render::Camera& camera) {
  const engine::Object& eye = camera.GetObject();
  // All particles share the camera's right and up axes, which makes the sprites face the camera.
  // They keep the order in which they were collected.
  const engine::Vector3 right = eye.Right(), up = eye.Up();
  for (const particles::ParticleSystem* system : particleSystems) {
    for (const particles::Particle& p : system->Particles()) {
      batch.AddParticle(system->WorldPosition(p), right, up, p.size, p.rotation, p.color);
    }
  }
}

void GlRenderer::DrawCamera(engine::Engine& engine, render::Camera& camera) {
  const render::Rect rect = camera.PixelRect();
  // An empty rectangle leaves before the clear, so such a camera changes nothing in the target.
  if (rect.width <= 0 || rect.height <= 0) return;
  const auto& settings = engine.GetSystem<render::RenderSettings>();
  glViewport(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.width),
             static_cast<GLsizei>(rect.height));
  // glClear ignores the viewport but obeys the scissor, so without it a camera covering part of
  // the window would wipe the pictures of the others.
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.width),
            static_cast<GLsizei>(rect.height));
  const engine::Color bg = camera.backgroundColor;
  switch (camera.clearFlags) {
    case render::CameraClearFlags::Skybox: {
      // The sky is drawn as its material's tint until the sky dome exists.
      const engine::Color sky = settings.skybox ? settings.skybox->GetColor("_Tint", bg) : bg;
      glClearColor(sky.r, sky.g, sky.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case render::CameraClearFlags::SolidColor:
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case render::CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case render::CameraClearFlags::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);

  BuildWorld(engine, camera);
  // The clear above has already happened, so a camera that sees nothing still shows its
  // background.
  if (batch.Indices().empty()) return;
  // Added up, as several cameras may draw in one frame; Render resets the counters.
  stats.worldVertices += static_cast<int>(batch.Vertices().size());

  float viewProjection[16];
  ViewProjection(camera, viewProjection);
  const engine::Vector3 eye = camera.GetObject().Position();
  auto& registry = engine.GetSystem<render::RenderRegistry>();
  const BendParams bend = BendParams::From(registry.ActiveCurvedWorld());
  // A scene without a directional light is lit by a default sun, high and a little behind the camera,
  // so that it stays readable; a scene's own light replaces it.
  engine::Vector3 toLight = engine::Vector3{0.3f, 0.85f, -0.45f}.Normalized();
  engine::Color lightColor{0.85f, 0.85f, 0.85f, 1};
  for (const render::Light* light : registry.Lights()) {
    if (!light->IsActiveAndEnabled() || light->type != render::LightType::Directional) continue;
    // A light shines along its forward axis, and the shaders get the direction back towards it.
    toLight = light->GetObject().Forward() * -1.0f;
    // Not clamped: a red of 0.8 with intensity 1.5 gives 1.2. The first active directional light
    // wins and later ones are ignored.
    lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                  light->color.b * light->intensity, 1};
    break;
  }
  const bool linearFog = settings.fog && settings.fogMode == render::FogMode::Linear;

  // Uniform values belong to a program, so each of the three needs its own copy for this camera,
  // and glUseProgram must come first because glUniform writes to the current program.
  for (Program* program : {&world, &worldFlat, &worldTextured}) {
    glUseProgram(program->id);
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection);
    glUniform3f(program->Uniform("uCamera"), eye.x, eye.y, eye.z);
    glUniform4f(program->Uniform("uBend"), bend.horizontal, bend.vertical, bend.horizontalBias, bend.verticalBias);
    glUniform3f(program->Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(program->Uniform("uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(program->Uniform("uAmbient"), settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
    glUniform3f(program->Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform3f(program->Uniform("uFog"), settings.fogStartDistance, settings.fogEndDistance, linearFog ? 1.0f : 0.0f);
  }
  glUniform1i(worldTextured.Uniform("uTexture"), 0);

  glBindVertexArray(worldVao);
  glBindBuffer(GL_ARRAY_BUFFER, worldVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(WorldVertex)),
               batch.Vertices().data(), GL_STREAM_DRAW);
  // The index buffer needs no binding of its own, as it came with the vertex array; the vertex
  // buffer does, because a vertex array does not restore that binding point.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Indices().size() * sizeof(std::uint32_t)),
               batch.Indices().data(), GL_STREAM_DRAW);
  // Fragments at exactly the cleared depth 1 pass, which a sky on the far plane needs; GL_LESS
  // would reject them.
  glDepthFunc(GL_LEQUAL);
  // Opaque meshes are closed and wind clockwise seen from outside: their back faces are never seen
  // and are not drawn. The sky (seen from inside), blended panes, shadows and particles keep both.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);
  const Program* bound = &worldTextured;  // the last one set up above
  for (const WorldRange& range : batch.Ranges()) {
    if (range.indexCount == 0) continue;
    if (range.shading == WorldShading::Sky) {
      glEnable(GL_DEPTH_TEST);  // on the far plane: it shows only where nothing opaque was drawn
      glDisable(GL_BLEND);
      glDepthMask(GL_FALSE);
    } else if (IsBlended(range.shading, range.renderQueue)) {
      // Blended ranges are still hidden by opaque ones in front, but write no depth, so one pane
      // does not cut out another drawn after it.
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    if (range.shading == WorldShading::Sky || IsBlended(range.shading, range.renderQueue)) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    // TextureFor may also answer with the white texture, for a picture without size, and the range
    // is then treated as having none. A particle range without a picture gets the dot instead and
    // so takes the textured program.
    unsigned texture = range.texture ? TextureFor(range.texture) : whiteTexture;
    if (range.shading == WorldShading::Particle && !range.texture) texture = dotTexture;
    // Plain surfaces take a program without a picture, and the flat-shaded models one that does not
    // interpolate their colour: far less for each triangle and pixel to work out.
    const bool flat = range.shading == WorldShading::Lit || range.shading == WorldShading::Unlit;
    // Without a picture, Lit and Unlit ranges go to worldFlat and the others, such as Shadow, to
    // world.
    Program& program = texture != whiteTexture ? worldTextured : flat ? worldFlat : world;
    if (&program != bound) {
      glUseProgram(program.id);
      bound = &program;
    }
    // The enum's number itself goes to the shader, so reordering WorldShading changes what the
    // shader is told.
    glUniform1f(program.Uniform("uMode"), static_cast<float>(range.shading));
    if (&program == &worldTextured) glBindTexture(GL_TEXTURE_2D, texture);
    // With an index buffer bound the last argument is an offset in bytes: firstIndex 30 becomes
    // 120.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  // Depth writes must be back on, as glClear leaves the depth buffer alone while they are off, and
  // the next camera would be tested against old depths. DrawUi also relies on culling being off
  // here.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

unsigned GlRenderer::TextureFor(const render::Texture2D* texture) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return whiteTexture;
  // Looking up a new texture makes an empty entry with id 0. The stamp is renewed on each use,
  // also when nothing is uploaded, which keeps drawn textures from being dropped.
  GpuTexture& t = textures[texture];
  t.lastUsed = frameNumber;
  // A changed version or size leads to a new upload under the same id; otherwise the cached copy
  // is returned without being bound, so callers bind it themselves.
  if (t.id && t.version == texture->Version() && t.width == texture->Width() && t.height == texture->Height()) return t.id;
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels32().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = texture->Version();
  t.width = texture->Width();
  t.height = texture->Height();
  return t.id;
}

void GlRenderer::Release(GpuTarget& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Resets the ids, so a second Release does nothing, and also the size and stamp, which TargetFor
  // has to set again.
  t = {};
}

GlRenderer::GpuTarget* GlRenderer::TargetFor(const render::RenderTexture& target) {
  if (target.Width() <= 0 || target.Height() <= 0) return nullptr;
  GpuTarget& t = targets[&target];
  t.lastUsed = frameNumber;
  // A target of unchanged size keeps its objects and its last picture; a new size frees all three
  // and builds them afresh. The returned pointer leads into the cache, and the caller still has to
  // bind the framebuffer.
  if (t.framebuffer && t.width == target.Width() && t.height == target.Height()) return &t;
  Release(t);
  t.lastUsed = frameNumber;
  t.width = target.Width();
  t.height = target.Height();
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  // The null pointer reserves storage without filling it; the contents are undefined until a
  // camera draws.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Frees the incomplete objects so that the id is 0 again and the next request builds them
    // anew.
    Release(t);
    return nullptr;
  }
  return &t;
}

unsigned GlRenderer::AtlasTexture() {
  text::GlyphAtlas& atlas = uiBatch.Atlas();
  // Glyph rows are one byte per pixel, so a width that is not a multiple of 4 would be read skewed
  // under the default alignment of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The first use or a change of size uploads the whole atlas; afterwards only the changed
  // rectangle is sent. Clearing that rectangle lets the later glyph ranges of a frame just bind
  // the texture.
  if (!atlasTexture || atlasWidth != atlas.Width() || atlasHeight != atlas.Height()) {
    if (!atlasTexture) glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasWidth = atlas.Width();
    atlasHeight = atlas.Height();
    atlas.ClearDirty();
    return atlasTexture;
  }
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  const text::AtlasRect& d = atlas.Dirty();
  if (!d.Empty()) {
    // Rows of the rectangle lie a full atlas width apart in memory, not the rectangle's width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas.Width());
    // The source pointer starts at the rectangle's first pixel: with a width of 512, x = 16 and y
    // = 3 it is byte 1552.
    glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.width, d.height, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.Pixels().data() + static_cast<size_t>(d.y) * atlas.Width() + d.x);
    // This setting holds for later uploads too, and TextureFor counts on rows without gaps.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    atlas.ClearDirty();
  }
  return atlasTexture;
}

void GlRenderer::DrawUi(engine::Engine& engine, int width, int height) {
  // Build must come before AtlasTexture and the upload, as they read the atlas, vertices and
  // ranges it leaves in the batch.
  uiBatch.Build(engine);
  if (uiBatch.Indices().empty()) return;
  stats.uiVertices = static_cast<int>(uiBatch.Vertices().size());
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui.id);
  glUniform2f(ui.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(ui.Uniform("uTexture"), 0);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBatch.Vertices().size() * sizeof(UiVertex)),
               uiBatch.Vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBatch.Indices().size() * sizeof(std::uint32_t)),
               uiBatch.Indices().data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  const int coverage = ui.Uniform("uCoverage");
  for (const UiRange& range : uiBatch.Ranges()) {
    if (range.indexCount == 0) continue;
    unsigned texture = whiteTexture;
    if (range.picture == UiPicture::GlyphAtlas) texture = AtlasTexture();
    if (range.picture == UiPicture::Texture) texture = TextureFor(range.texture.get());
    if (range.picture == UiPicture::RenderTarget) {
      // Only looks the target up and creates nothing. One that has no picture on the GPU is shown
      // with the white texture.
      auto it = targets.find(range.target);
      if (it != targets.end() && it->second.color) texture = it->second.color;
    }
    if (range.clip.active) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards so that partly covered pixels stay: x0 = 10.4 and x1 = 20.2 give a start
      // of 10 and a width of 11. The values go to glScissor unflipped, so y counts from the bottom
      // of the window.
      const auto x0 = static_cast<GLint>(std::floor(range.clip.x0)), y0 = static_cast<GLint>(std::floor(range.clip.y0));
      glScissor(x0, y0, static_cast<GLsizei>(std::ceil(range.clip.x1)) - x0,
                static_cast<GLsizei>(std::ceil(range.clip.y1)) - y0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only the atlas has a single red channel, and this flag tells the shader when it is sampling
    // it.
    glUniform1f(coverage, range.picture == UiPicture::GlyphAtlas ? 1.0f : 0.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  // The scissor of the last range must not reach into what is drawn next.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Reads the framebuffer bound at the time, which after Render is the window's, and waits for the
// GPU to finish. `rgba` is resized to fit and its old contents are lost.
void GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<std::uint8_t> rows(rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // OpenGL delivers the bottom row first, so rows are copied in reverse to put the top one
    // first: with height 3, row 0 comes from row 2.
    std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride, rgba.data() + y * stride);
  }
}

}  // namespace platform::gl
