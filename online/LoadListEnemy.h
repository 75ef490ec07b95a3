#pragma once
// The rival list of the coming run: the players just above the player's best, from the country
// leaderboard (`countryEnemy` = 1) or from the social network's friends (0). A game reset starts it
// afresh: in country mode the player's record is uploaded, then the country list is asked for with
// the player's identifier, so that the service marks the player's own row, which is never a rival
// (names are not unique; on a private service the player's own row is in the list). The rivals fill
// the three lists of `Modules` best first, so the nearest rival is last. In friends mode the
// social-network component (`fbController`) fills them the same way from the friends' scores once
// the player is logged in; until then the lists stay empty and the run chases the player's own best.

#include "online/ScoreList.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

#include <string>
#include <vector>

namespace online {
class LoadListEnemy : public platform::engine::Behaviour<LoadListEnemy> {
 public:
  static constexpr const char* kClassName = "LoadListEnemy";
  static void Register(platform::engine::ClassBuilder<LoadListEnemy>& b);

  LoadListEnemy() = default;
  LoadListEnemy(const LoadListEnemy& other);  // the scene's settings; no request under way

  void Update() override;  // the HTTP client
  void CallStart();        // empties the rival lists and starts building them for the coming run

  // The rivals a country list gives a best score: every readable line, in the order received, whose
  // score is at least `best` and that is not the player's own row.
  struct Rivals {
    std::vector<std::string> names, avatars;
    std::vector<float> scores;
  };
  static Rivals SelectRivals(const std::vector<ScoreList::Line>& lines, float best);

  platform::engine::Object* fbController = nullptr;  // the social-network component
  bool statusPost = false;                 // the score upload has succeeded

 private:
  platform::engine::Routine LoadCountry();  // upload, then the country list

  platform::net::HttpClient http;
};
}  // namespace online
