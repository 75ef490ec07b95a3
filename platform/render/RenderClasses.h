#pragma once
// Makes the rendering components known by name ("Camera", "MeshRenderer", ...) before any instance
// exists, so that scene data and scripts can create and find them.

namespace platform::render {

void RegisterRenderClasses();

}  // namespace platform::render
