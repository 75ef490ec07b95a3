#include "platform/gl/GlShaders.h"

#include "platform/render/CurvedWorld.h"

#include <algorithm>

namespace gl {
namespace {

// World geometry arrives in world space (the batch has placed it): bend, project, and pass on what the
// fragment shader lights and fogs. uMode: 0 lit, 1 unlit, 2 sky, 3 shadow, 4 particle (WorldShading).
// The sky is neither bent nor clipped by the far plane: it is put on the far plane itself.
// Light and fog are worked out per vertex: the world's meshes are flat-shaded (a triangle's normals
// are its face normal, so the light is the same at every corner), and fog over sliced geometry is
// smooth enough. The fragment stage is left a multiply and a mix, which is what a software renderer
// spends most of its frame on.
constexpr const char* kWorldVertex = R"(
precision highp float;
uniform mat4 uViewProjection;
uniform vec3 uCamera;
uniform vec4 uBend;        // horizontal, vertical, horizontal bias, vertical bias
uniform float uMode;       // 0 lit, 1 unlit, 2 sky (no bend, no fog, on the far plane), more: unlit
uniform vec3 uToLight;     // unit vector towards the directional light
uniform vec3 uLightColor;  // colour times intensity; black without a light
uniform vec3 uAmbient;
uniform vec3 uFog;         // start, end, 1 when linear fog is on
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
out vec4 vColor;
out vec3 vLight;
out vec2 vUv;
out float vKeep;
void main() {
  vec3 p = aPosition;
  bool sky = uMode > 1.5 && uMode < 2.5;
  if (!sky) {
    float ahead = p.z - uCamera.z;
    float side = max(0.0, ahead - uBend.z);
    float down = max(0.0, ahead - uBend.w);
    p.x += uBend.x * side * side;
    p.y += uBend.y * down * down;
  }
  vColor = aColor;
  vUv = aUv;
  vLight = vec3(1.0);
  if (uMode < 0.5) {
    float diffuse = max(dot(normalize(aNormal), uToLight), 0.0);
    vLight = uAmbient + uLightColor * diffuse;
  }
  vKeep = 1.0;
  if (uFog.z > 0.5 && !sky) {
    float distance = length(p - uCamera);
    vKeep = uFog.y > uFog.x ? clamp((uFog.y - distance) / (uFog.y - uFog.x), 0.0, 1.0)
                            : (distance < uFog.x ? 1.0 : 0.0);
  }
  vec4 clip = uViewProjection * vec4(p, 1.0);
  gl_Position = sky ? clip.xyww : clip;
}
)";

constexpr const char* kWorldFragment = R"(
precision highp float;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uTextured;   // 1 when uTexture is a picture, 0 for plain vertex colours
in vec4 vColor;
in vec3 vLight;
in vec2 vUv;
in float vKeep;
out vec4 fragColor;
void main() {
  // Most of the world has no texture: skipping the lookup saves a software renderer much of its fill.
  vec4 base = vColor;
  if (uTextured > 0.5) base *= texture(uTexture, vUv);
  fragColor = vec4(mix(uFogColor, base.rgb * vLight, vKeep), base.a);
}
)";

// Widgets arrive in screen pixels, origin bottom-left.
constexpr const char* kUiVertex = R"(
precision highp float;
uniform vec2 uScreen;
in vec2 aPosition;
in vec4 aColor;
in vec2 aUv;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
precision highp float;
uniform sampler2D uTexture;
uniform float uCoverage;   // 1: the texture is a glyph atlas (coverage in red), 0: a colour picture
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  vec4 picture = uCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t;
  fragColor = vColor * picture;
}
)";

}  // namespace

std::string ShaderSource(ShaderStage stage, ShaderDialect dialect) {
  std::string source = dialect == ShaderDialect::Glsl330 ? "#version 330 core" : "#version 300 es";
  switch (stage) {
    case ShaderStage::WorldVertex: source += kWorldVertex; break;
    case ShaderStage::WorldFragment: source += kWorldFragment; break;
    case ShaderStage::UiVertex: source += kUiVertex; break;
    case ShaderStage::UiFragment: source += kUiFragment; break;
  }
  return source;
}

BendParams BendParams::From(const engine::CurvedWorld* effect) {
  if (!effect) return {};
  return {effect->horizontalBend * engine::CurvedWorld::kScale, effect->verticalBend * engine::CurvedWorld::kScale,
          effect->horizontalBias, effect->verticalBias};
}

engine::Vector3 BendPoint(const BendParams& bend, engine::Vector3 world, engine::Vector3 camera) {
  const float ahead = world.z - camera.z;
  const float side = std::max(0.0f, ahead - bend.horizontalBias);
  const float down = std::max(0.0f, ahead - bend.verticalBias);
  return {world.x + bend.horizontal * side * side, world.y + bend.vertical * down * down, world.z};
}

}  // namespace gl
