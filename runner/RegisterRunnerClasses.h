#pragma once
// Makes the component classes of runner/ known by name (the runner, its camera, pickups and power-ups), so that scene data,
// scripts and delayed calls reach them. Start-up calls it once; again is harmless.

namespace runner {
void RegisterRunnerClasses();
}  // namespace runner
