#pragma once
// Makes the component classes of track/ known by name (the track's segments and pools, the chaser, the bonus road and the world's bend, fog and lights), so that scene data,
// scripts and delayed calls reach them. Start-up calls it once; again is harmless.

namespace track {
void RegisterTrackClasses();
}  // namespace track
