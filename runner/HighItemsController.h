#pragma once
// The flight trail and the pickup effects. While the runner flies (jetpack, hoverbike, trampoline) it
// lays pooled coins high above the road, one every `distance` units, zigzagging between the middle
// lane and a side lane with one coin halfway at each turn, and now and then power-ups beside them;
// when the flight ends the trail is hidden. It also hands out the pooled glints and pickup effects.
// A glint stays on the pool object and follows its coin every frame (taking it into the coin's child
// list would grow that list, an allocation in play); it stops when its coin is hidden or gone.
// Lives on the object that survives scene loads with the track pool.

#include "platform/data/Json.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

#include <vector>

namespace runner {
class HighItemsController : public platform::engine::Behaviour<HighItemsController> {
 public:
  static constexpr const char* kClassName = "HighItemsController";
  static void Register(platform::engine::ClassBuilder<HighItemsController>& b);

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;  // glints follow their coins
  void OnDestroy() override;  // the registered pool object goes with it

  // The "items" section of the state dump: live coins and items on show, pulled coins, the magnets
  // at work and the timer panels on show.
  static platform::data::Json ItemsReport(const platform::engine::Engine& engine);

  void ResetAllItems();  // hides every trail coin and trail power-up
  void PrepareTrail();   // with the scene: room on the segments and in the physics world for the trail
  void PlayEffectCoin(platform::engine::Object* parent);     // a glint on a coin
  void PlayEffectEatCoins(platform::engine::Vector3 point);  // a coin pickup effect at a point
  void PlayEffectEatItems(platform::engine::Vector3 point);  // an item pickup effect at a point

  float heighItems = 27;             // height of the trail; each trail takes it from the flight under way
  float heighOverFlight = 1;         // the trail's height over the flying runner's feet (its waist)
  float farMaxItems = 50;            // z at which trail objects are placed
  platform::engine::Vector2 rangeChange{15, 30};  // range of the number of coins in one straight run
  int percentItems = 5;              // chance in percent of power-ups beside a run
  std::vector<platform::engine::Object*> listCoins;        // trail coins
  std::vector<platform::engine::Object*> listItems;        // trail power-ups
  std::vector<platform::engine::Object*> listParCoins;     // coin glints
  std::vector<platform::engine::Object*> listParEatCoins;  // coin pickup effects
  std::vector<platform::engine::Object*> listParEatItems;  // item pickup effects
  bool lockAllItem = true;           // the trail has been hidden since the last flight
  int oldIndexCoins = 0;             // pool index of the last coin placed
  int runCoinLane = 0;               // coins placed in the current run
  int totalCoinLane = 15;            // length of the current run
  int indexLane = 0;                 // lane of the current run (-1, 0, 1)
  int oldLane = 0;                   // lane of the previous run
  float distance = 5;                // spacing of trail coins along z

 private:
  void PlaceTrailObject(platform::engine::Object* o, float x);  // shown, set up and riding on the last segment
  void DrawRunLength();
  void FollowFlightHeight();  // heighItems from the runner's flight height, when there is a runner
  void PlaceItemsBeside();
  platform::engine::Object* LastSegment();
  platform::engine::Object* LiveGlint(size_t index) const;  // a glint of the pool, unless it has gone
  platform::engine::Object* GlintOwner(size_t index) const;  // the coin a glint follows, while it is shown
  void FollowCoins();
  static void PlayEffect(const std::vector<platform::engine::Object*>& pool, platform::engine::Vector3 point, bool isCoins);

  std::vector<int> glintIds;        // ids of listParCoins, taken at start
  std::vector<int> glintOwners;     // id of the coin each glint follows, 0 for none
  std::vector<int> candidates;      // scratch of the power-ups beside the trail
  int trackId = 0;                  // the track controller last found
};
}  // namespace runner
