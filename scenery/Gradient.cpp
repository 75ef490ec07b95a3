/*
 * Recolours a widget's vertices when its mesh is built: one pass finds the extent along the chosen
 * axis, a second blends each vertex by its place in it. The other methods only mark the vertices
 * dirty, since the colours are applied in ModifyMesh alone. Writing a field directly marks
 * nothing.
 */
#include "scenery/Gradient.h"

#include "platform/render/Color32.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/VertexHelper.h"

#include <algorithm>

namespace scenery {
void Gradient::Register(platform::engine::ClassBuilder<Gradient>& b) {
  b.Field("GradientType", &Gradient::GradientType);
  b.Field("Offset", &Gradient::Offset);
  b.Field("StartColor", &Gradient::StartColor);
  b.Field("EndColor", &Gradient::EndColor);
}

void Gradient::OnEnable() { MarkWidgetDirty(); }

void Gradient::OnDisable() { MarkWidgetDirty(); }

void Gradient::MarkWidgetDirty() {
  if (auto* graphic = GetComponent<platform::ui::Graphic>()) graphic->SetVerticesDirty();
}

void Gradient::ModifyMesh(platform::ui::VertexHelper& helper) {
  // A disabled gradient leaves the vertices as they came, and front() below needs at least one
  // vertex.
  if (!IsActiveAndEnabled() || helper.VertexCount() == 0) return;
  if (GradientType != Type::Vertical && GradientType != Type::Horizontal) return;
  const bool vertical = GradientType == Type::Vertical;
  auto coordinate = [vertical](const platform::ui::UIVertex& v) { return vertical ? v.position.y : v.position.x; };

  auto vertices = helper.Vertices();
  float minimum = coordinate(vertices.front());
  float maximum = minimum;
  for (const auto& v : vertices) {
    minimum = std::min(minimum, coordinate(v));
    maximum = std::max(maximum, coordinate(v));
  }
  const float range = maximum - minimum;
  // The colours blend as bytes, as vertex colours are stored.
  const platform::render::Color32 end = platform::render::Color32::FromColor(EndColor);
  const platform::render::Color32 start = platform::render::Color32::FromColor(StartColor);
  for (auto& v : vertices) {
    // All vertices on one line (a widget of no height or width) count as lying at the start of the blend.
    const float along = range > 0 ? (coordinate(v) - minimum) / range : 0.0f;
    // Offset is subtracted before clamping: at 0.25 a vertex halfway up gets 0.25, and the lowest
    // quarter is plain EndColor. The vertex's previous colour is overwritten, not tinted.
    v.color = platform::render::Color32::Lerp(end, start, std::clamp(along - Offset, 0.0f, 1.0f));
  }
}

void Gradient::SetEndColor(platform::engine::Color value) {
  EndColor = value;
  MarkWidgetDirty();
}
}  // namespace scenery
