#pragma once
// The renderer's shaders. One source per stage serves desktop OpenGL (GLSL 3.30 core) and a later
// browser build (GLSL ES 3.00): only the #version line differs. The world's vertex shader bends the
// picture as CurvedWorld describes; BendParams and BendPoint are the same formula on the CPU.

#include "platform/engine/Vector3.h"

#include <string>

namespace platform::render {
class CurvedWorld;
}  // namespace platform::render

namespace platform::gl {

enum class ShaderDialect { Glsl330, GlslEs300 };
// The world has a plain program (vertex colours), one for flat-shaded models (a colour per triangle)
// and a textured one.
enum class ShaderStage {
  WorldVertex,
  WorldFragment,
  WorldFlatVertex,
  WorldFlatFragment,
  WorldTexturedVertex,
  WorldTexturedFragment,
  UiVertex,
  UiFragment
};

// The full source of one stage in one dialect.
std::string ShaderSource(ShaderStage stage, ShaderDialect dialect);

// The bend as the vertex shader's uniforms: sideways and downward strengths (already multiplied by
// CurvedWorld::kScale) and the distances ahead of the camera where each starts.
struct BendParams {
  float horizontal = 0;
  float vertical = 0;
  float horizontalBias = 0;
  float verticalBias = 0;

  static BendParams From(const render::CurvedWorld* effect);  // none: a flat world
};

// Where the vertex shader puts a world point seen from `camera`.
engine::Vector3 BendPoint(const BendParams& bend, engine::Vector3 world, engine::Vector3 camera);

}  // namespace platform::gl
