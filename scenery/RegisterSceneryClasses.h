#pragma once
// Makes the component classes of scenery/ known by name (the sky, spinning models, the blob shadow, label gradients and small helpers), so that scene data,
// scripts and delayed calls reach them. Start-up calls it once; again is harmless.

namespace scenery {
void RegisterSceneryClasses();
}  // namespace scenery
