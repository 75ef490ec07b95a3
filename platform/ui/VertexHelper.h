#pragma once
// The vertices of one widget as the renderer will draw them: positions in the widget's own space
// (canvas units, relative to its pivot), 8-bit colours and texture coordinates, and triangles.
// Vertex modifiers (label gradients, outlines) read and rewrite them before drawing.

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Color32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::ui {

struct UIVertex {
  engine::Vector3 position;   // widget space
  render::Color32 color;
  engine::Vector2 uv;         // 0..1 over the texture
};

class VertexHelper {
 public:
  void Clear() { vertices.clear(); indices.clear(); }
  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int IndexCount() const { return static_cast<int>(indices.size()); }
  void AddVertex(const UIVertex& v) { vertices.push_back(v); }
  void AddTriangle(int a, int b, int c);                  // indices of vertices added before
  // Four corners (bottom-left, top-left, top-right, bottom-right) and their two triangles.
  void AddQuad(const UIVertex& bottomLeft, const UIVertex& topLeft, const UIVertex& topRight,
               const UIVertex& bottomRight);
  UIVertex GetVertex(int index) const;                    // a default vertex outside the range
  void SetVertex(int index, const UIVertex& v);           // ignored outside the range
  std::span<UIVertex> Vertices() { return vertices; }
  std::span<const UIVertex> Vertices() const { return vertices; }
  std::span<const std::uint32_t> Indices() const { return indices; }

 private:
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;   // three per triangle
};

}  // namespace platform::ui
