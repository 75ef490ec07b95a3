/*
 * Builds a mesh as an indexed triangle list: vertices are appended first, and triangles then name
 * them by position. Rewriting a vertex leaves the indices alone.
 */
#include "platform/ui/VertexHelper.h"

#include "platform/base/Log.h"

namespace platform::ui {

void VertexHelper::AddTriangle(int a, int b, int c) {
  const int n = VertexCount();
  // With 4 vertices present, 0 to 3 are accepted.
  PV_CHECK(a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n);
  indices.push_back(static_cast<std::uint32_t>(a));
  indices.push_back(static_cast<std::uint32_t>(b));
  indices.push_back(static_cast<std::uint32_t>(c));
}

void VertexHelper::AddQuad(const UIVertex& bottomLeft, const UIVertex& topLeft, const UIVertex& topRight,
                           const UIVertex& bottomRight) {
  // Taken before the pushes so the indices point at this quad: with 8 vertices present, the
  // triangles are 8, 9, 10 and 8, 10, 11.
  const int base = VertexCount();
  vertices.push_back(bottomLeft);
  vertices.push_back(topLeft);
  vertices.push_back(topRight);
  vertices.push_back(bottomRight);
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base, base + 2, base + 3);
}

UIVertex VertexHelper::GetVertex(int index) const {
  if (index < 0 || index >= VertexCount()) return {};
  return vertices[static_cast<size_t>(index)];
}

void VertexHelper::SetVertex(int index, const UIVertex& v) {
  if (index < 0 || index >= VertexCount()) return;
  vertices[static_cast<size_t>(index)] = v;
}

}  // namespace platform::ui
