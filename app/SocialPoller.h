#pragma once
// Moves the social network along at the start of every frame, so that its answers (a share's, a
// login's, a friends' board) reach the game on its own thread whichever part of the game asked.

#include "platform/engine/EngineSystem.h"

namespace platform::social {
class SocialNetwork;
}  // namespace platform::social

namespace app {

class SocialPoller : public platform::engine::EngineSystem {
 public:
  explicit SocialPoller(platform::social::SocialNetwork& network) : network(network) {}
  void BeginFrame() override;

 private:
  platform::social::SocialNetwork& network;  // outlives the engine this system is added to
};

}  // namespace app
