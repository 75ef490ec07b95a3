#pragma once
// Gives the engine what this game's scene data names besides classes: its layers (with their
// collider colours), its models in the mesh library and its pictures in the sprite library.
// Start-up calls it before the first scene is built; again is harmless.

namespace assets {
void RegisterGameAssets();
}  // namespace assets
