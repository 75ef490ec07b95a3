#include "platform/gl/GlShaders.h"

#include "platform/render/CurvedWorld.h"

#include <algorithm>

namespace platform::gl {
namespace {

// World geometry arrives in world space (the batch has placed it): bend, project, light and fog.
// uMode: 0 lit, 1 unlit, 2 sky, 3 shadow, 4 particle (WorldShading). The sky is neither bent nor
// clipped by the far plane: it is put on the far plane itself.
// Light and fog are worked out per vertex: the world's meshes are flat-shaded (a triangle's normals
// are its face normal, so the light is the same at every corner), and fog over sliced geometry is
// smooth enough. A software renderer spends most of its frame interpolating what the vertex stage
// hands on and running the fragment stage, so plain surfaces get their finished colour as their only
// output; textured ones (built with TEXTURED) get what the picture is multiplied by, the fog's share
// added after it, and the picture's coordinates. Built with FLAT, the colour is not interpolated at
// all but taken from a triangle's last corner: for the flat-shaded models, whose light is the same at
// every corner and whose fog changes little along one triangle. The sky's and the shadow's colours
// run across their triangles, so they are built without it.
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
uniform vec3 uFogColor;
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
#ifdef TEXTURED
out vec3 vFog;
out vec2 vUv;
#endif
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
  vec3 light = vec3(1.0);
  if (uMode < 0.5) {
    float diffuse = max(dot(normalize(aNormal), uToLight), 0.0);
    light = uAmbient + uLightColor * diffuse;
  }
  float keep = 1.0;
  if (uFog.z > 0.5 && !sky) {
    float distance = length(p - uCamera);
    keep = uFog.y > uFog.x ? clamp((uFog.y - distance) / (uFog.y - uFog.x), 0.0, 1.0)
                           : (distance < uFog.x ? 1.0 : 0.0);
  }
#ifdef TEXTURED
  vColor = vec4(aColor.rgb * light * keep, aColor.a);
  vFog = uFogColor * (1.0 - keep);
  vUv = aUv;
#else
  vColor = vec4(mix(uFogColor, aColor.rgb * light, keep), aColor.a);
#endif
  vec4 clip = uViewProjection * vec4(p, 1.0);
  gl_Position = sky ? clip.xyww : clip;
}
)";

constexpr const char* kWorldFragment = R"(
precision highp float;
#ifdef FLAT
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// mix(fog, colour * picture * light, keep) with the picture's factor taken out.
constexpr const char* kWorldTexturedFragment = R"(
precision highp float;
uniform sampler2D uTexture;
in vec4 vColor;
in vec3 vFog;
in vec2 vUv;
out vec4 fragColor;
void main() {
  vec4 picture = texture(uTexture, vUv);
  fragColor = vec4(picture.rgb * vColor.rgb + vFog, picture.a * vColor.a);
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
    case ShaderStage::WorldFlatVertex: source += "\n#define FLAT 1"; source += kWorldVertex; break;
    case ShaderStage::WorldTexturedVertex: source += "\n#define TEXTURED 1"; source += kWorldVertex; break;
    case ShaderStage::WorldFragment: source += kWorldFragment; break;
    case ShaderStage::WorldFlatFragment: source += "\n#define FLAT 1"; source += kWorldFragment; break;
    case ShaderStage::WorldTexturedFragment: source += kWorldTexturedFragment; break;
    case ShaderStage::UiVertex: source += kUiVertex; break;
    case ShaderStage::UiFragment: source += kUiFragment; break;
  }
  return source;
}

BendParams BendParams::From(const render::CurvedWorld* effect) {
  if (!effect) return {};
  return {effect->horizontalBend * render::CurvedWorld::kScale, effect->verticalBend * render::CurvedWorld::kScale,
          effect->horizontalBias, effect->verticalBias};
}

engine::Vector3 BendPoint(const BendParams& bend, engine::Vector3 world, engine::Vector3 camera) {
  const float ahead = world.z - camera.z;
  const float side = std::max(0.0f, ahead - bend.horizontalBias);
  const float down = std::max(0.0f, ahead - bend.verticalBias);
  return {world.x + bend.horizontal * side * side, world.y + bend.vertical * down * down, world.z};
}

}  // namespace platform::gl
