#pragma once
// The game's interface pictures, registered with the engine's sprite library by name: the power-up
// discs of the timer panels and item buttons, the pause button, the guide's arrow, the lock, the empty
// avatar, the coin, the mission items' pictures. Scene data names them ({"type": "Image", "sprite": "Pause"}).

namespace assets {
class GameIcons {
 public:
  static void Register();  // every picture under its name; again is harmless
};
}  // namespace assets
