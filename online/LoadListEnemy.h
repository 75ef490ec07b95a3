#pragma once
// The rival list of the coming run: the players just above the player's best, from the country
// leaderboard or from the social network's friends. A game reset starts it afresh; the fetching
// itself comes with the leaderboard client.

#include "platform/engine/Behaviour.h"

namespace online {
class LoadListEnemy : public platform::engine::Behaviour<LoadListEnemy> {
 public:
  static constexpr const char* kClassName = "LoadListEnemy";
  static void Register(platform::engine::ClassBuilder<LoadListEnemy>& b);

  void CallStart();  // empties the rival lists for the coming run

  platform::engine::Object* fbController = nullptr;  // the social-network component
  bool statusPost = false;                 // the score upload has succeeded
};
}  // namespace online
