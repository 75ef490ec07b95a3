#pragma once
// Makes the component classes of online/ known by name (the new-best and results pages, the runner
// shown on them and the lists they fetch), so that scene data, scripts and delayed calls reach them.
// Start-up calls it once; again is harmless.

namespace online {
void RegisterOnlineClasses();
}  // namespace online
