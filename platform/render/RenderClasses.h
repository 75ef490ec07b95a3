#pragma once
// Makes the rendering components known by name ("Camera", "MeshRenderer", ...) before any instance
// exists, so that scene data and scripts can create and find them.

namespace engine {

void RegisterRenderClasses();

}  // namespace engine
