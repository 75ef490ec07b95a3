#pragma once
// The player's runner: lanes and lane changes, jumps in every mode, the dive and the roll, falls and
// landings on the moving road, the bounce back to the lane it came from, the choice of clip for each
// state, the one-swipe input buffer and the first-run guide. The runner never moves forward: the
// road slides towards it and it only moves across the lanes (x) and up and down (y).
//
// Per frame, in this order: the clip upkeep (ReturnRunBasic), the lane change (RunMoveHero), the jump
// (RunJumpHero), the bounce back (RunBackHero), the balloon ride, then the out-of-world test.
// The same component also serves the menus' character previews (onlyShowMenu > 0), which do nothing.
//
// Contacts with solid objects are read into a TypeCollider (HeroController_Contacts.cpp): landings,
// side hits that stumble the runner and throw it back to the lane it came from (the side walls
// beyond the outer lanes too), hoverboard wall rides, frontal crashes with their four kinds and the
// continuation offer that follows, the chaser's distance steps and the hoverboard that absorbs a crash.
//
// The power-ups, collectibles, continuation offer and settlement it reaches are called directly;
// only the room of an online race (ResetRoom, CancelRoom), a part not built yet, is sent by name.
//
// Files: HeroController.cpp (lifecycle, body helpers, restart, guide, dump),
// HeroController_Move.cpp (lanes, buffer, bounce back), HeroController_Jump.cpp (jumps, roll, falls,
// ground rays), HeroController_Contacts.cpp (contacts, stumbles, crashes, hoverboard save),
// HeroController_Animation.cpp (clip choice and state tests), HeroController_Balloon.cpp (the balloon
// ride), HeroController_Bonus.cpp (the bonus road: its jump, build-up, reward box and closing).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "core/TypeItems.h"  // power-ups
#include "runner/StatusHero.h"
#include "runner/TypeAniRun.h"
#include "runner/TypeCollider.h"
#include "runner/TypeFalling.h"

#include <string>
#include <vector>

namespace platform::animation {
class Animation;
}  // namespace platform::animation
namespace platform::physics {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace platform::physics
namespace runner {
class BarrierInformation;
class CameraController;
}  // namespace runner
namespace core {
class PageMainGame;
}  // namespace core

namespace runner {
class HeroController : public platform::engine::Behaviour<HeroController> {
 public:
  static constexpr const char* kClassName = "HeroController";
  static void Register(platform::engine::ClassBuilder<HeroController>& b);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(const platform::physics::Collision& collision) override;
  void OnCollisionExit(const platform::physics::Collision& collision) override;

  // ---- swipes (the flag asks the runner to remember the swipe while it is busy) ----
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);    // jump
  void MoveDown(bool checkMoreMove);  // roll, or dive in the air

  // ---- run and menu ----
  void SetupShowMenu(int indexValue);  // > 0: a menu preview without physics; > 1: without its ground shadow
  void ReStart();                      // back into the running state on the middle lane
  void ResetStatus();                  // no lane change, jump or bounce back under way
  platform::engine::Vector3 GetOldPoint() const { return oldPointBefore; }  // the lane position last left
  float GetGroundNear() const;         // ground height under the middle lane, 0 when none is found
  float PlayClip(const std::string& clip, float speed, bool loop);   // the clip's length, 0 when it has none
  float CallAniMenu(const std::string& aniClip, float speedAni, bool loopAni);  // play time, 0 without the clip

  // ---- lane change and bounce back (HeroController_Move.cpp) ----
  void MoveHero(bool moveLeft);        // starts a change of one lane
  void RunMoveHero();                  // per frame
  void SetDoneMoveLeftRight();         // the change has arrived
  void AutoControlLast();              // plays the buffered swipe
  void BackHero(float timeMore);       // thrown back to oldPointBefore (a side contact)
  void HandleBackHero(float timeMore); // BackHero unless one is under way; lane changes frozen
  void RunBackHero();                  // per frame
  void SetDoneBackHero();

  // ---- jumps, roll, falls (HeroController_Jump.cpp) ----
  void JumpHero();                     // a jump in the mode the power-up flags select
  void RunJumpHero();                  // per frame
  void SetFallJumpHero();              // at the top: hang time, then the fall
  bool ResetDown(bool addFore, bool checkDown);              // ends a roll; true when the runner now falls
  bool SetFallingAfterAction(bool addFore, bool checkDown);  // true when the runner starts to fall
  bool CheckNearGround(float heightCheck) const;             // ground (or nothing at all) within reach below
  void HandleOnTerrain();              // landed: no jump, no fall
  void HandleLanding();                // a contact from below ends a fall
  void HandleLeaveSurface(int objectId);  // the surface the runner stood on is gone from under it

  // ---- contacts, stumbles and crashes (HeroController_Contacts.cpp) ----
  // How a contact reads from the runner (the last contact point in the frame of myCollider); no state changes.
  TypeCollider ClassifyContact(const platform::physics::Collision& collision) const;
  void ColliderWithBarrier(TypeFalling typeDie);  // the crash: the run is over, the offer follows after a delay
  void ColliderObjectSlowSpeed();      // the stumble: the chaser closes in, or catches the runner
  void UpdateFarEnemy();               // the chaser falls back one step
  void RebornSkis();                   // the hoverboard absorbs a crash and clears the road ahead
  void ClearRoadAround();              // resets and hides obstacles and items near the runner
  void GetCollWhenBack();              // the obstacles near the runner, for the bounce back
  void ShowBoxSaveMe();                // offers the continuation (in an online race: leaves the room)
  void SetStopGame();                  // the online race is decided: the runner stops for good
  void ShowPanelCrack();               // the cracked glass after being thrown into the scenery
  void SetBackObjectFollow();          // the camera back on the runner

  // ---- body helpers ----
  void AddForceHero(float value);      // a downward velocity kick scaled by the run speed
  void RemoveForceHero(bool sleep);    // stops the body
  void SetRigibodyNormal();            // dynamic, with gravity
  void RemoveSpeedSlow();              // a stumble's slow-down ends

  // ---- animation (HeroController_Animation.cpp) ----
  // Plays `aniClip` as `typeAni` at numSpeedAni x speedMore + speedAdd, capped by maxSpeed unless it is -1.
  void CallAniNew(const std::string& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  void CallAniNewRandom(const std::vector<std::string>& aniClips, TypeAniRun typeAni, bool loopAni, float speedMore,
                        float speedAdd, float maxSpeed);  // a random entry of the list
  void ReturnRunBasic();               // per frame: back to the run clip when an action clip has ended
  void SetReturnRunBasic(bool autoReturn);
  void SetAniFalling();
  void SetAniAfterFall();              // the base run type from the hoverboard and magnet flags
  bool CheckAniRunBasic() const;       // a run clip plays
  bool CheckAniAllowReturnRun() const; // not a jump or fall clip
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  bool ClipFinished() const;           // the clip played last has ended (or none plays)

  // ---- identity (the shop's catalogue) ----
  std::string idHero = "001";
  std::string codeBody = "N01";                 // where item models attach
  int costHero = 10000;
  int noteHero = 0;
  platform::engine::Object* iconSale = nullptr;
  std::vector<platform::engine::Object*> listObjectHide;  // hidden at the start of a run
  platform::engine::Object* modelIdelStun = nullptr;
  platform::engine::Object* modelIdelWin = nullptr;
  platform::engine::Object* modelIdelLose = nullptr;
  platform::engine::Object* pointShowHero = nullptr;      // where the runner stands in a run
  platform::engine::Object* pointCheckRay = nullptr;      // the ground and ceiling rays start here
  platform::engine::Object* myCollider = nullptr;         // the collision volume, halved while rolling
  platform::animation::Animation* aniHero = nullptr;
  platform::engine::Object* mySkis = nullptr;             // the board template in use
  platform::engine::Object* skisHide = nullptr;           // the board model hidden during a flight
  int skisHideId = 0;                           // its id: the board may be removed while it is hidden
  platform::engine::Object* skisNow = nullptr;            // the board model of the running hoverboard
  platform::engine::Object* itemCamera = nullptr;         // a gate the camera was handed to (destroyed when it comes back)
  std::string aniActionMenu = "ActionMenu";     // the menu clip
  std::string aniOhNoMenu = "OhNoMenu";         // the start-of-run clip

  // ---- tuning ----
  float moveLeftRight = 5.0f;       // lane width: lane n is at x = moveLeftRight x n
  float speedMoveLeftRight = 1.0f;  // lane-change speed factor
  float speedMoveBack = 1.0f;       // bounce-back speed factor
  float numSpeedAct = 2.0f;         // common factor of every motion speed and of the downward kick
  float numSpeedAni = 3.0f;         // common factor of every clip speed
  float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;   // rise above the take-off height
  float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;     // with sneakers
  float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;  // jetpack: absolute height
  float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;  // trampoline: absolute height
  float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;    // hoverbike: absolute height
  float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;    // onto the bonus road: absolute height
  float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
  float timeFallNormal = 0.2f;      // hang time at the top of every jump, seconds
  float timeFallPower = 0.3f;       // extra hang time with sneakers
  float timeFallJumper = 2.0f;      // extra hang time of a trampoline jump
  float timeFlying = 0.0f;          // time at balloon height
  float originScaleX = 1, originScaleY = 1, originPointY = 0.5f;  // myCollider as built, read at start

  // ---- clips (names in aniHero; lists give a random entry) ----
  std::string aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet, aniRunCable,
      aniRunCableMagnet, aniRunJumper;
  std::vector<std::string> aniJumpNormal, aniJumpPower, aniJumpMagnet, aniJumpMagnetPower, aniJumpSkis, aniJumpSkisPower,
      aniJumpSkisMagnet, aniJumpSkisMagnetPower;
  std::string aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet;
  std::string aniLeftNormal, aniLeftMagnet, aniLeftSkis, aniLeftSkisMagnet, aniLeftRocket, aniLeftRocketMagnet;
  std::string aniRightNormal, aniRightMagnet, aniRightSkis, aniRightSkisMagnet, aniRightRocket, aniRightRocketMagnet;
  std::vector<std::string> aniLeftCable, aniLeftCableMagnet, aniRightCable, aniRightCableMagnet;
  std::vector<std::string> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
  std::string aniSideLeft, aniSideRight;  // a look over the shoulder after a bounce back
  std::string aniDriver;                  // the balloon ride
  std::string aniMoveUp = "BalloonUp";    // the balloon's take-off
  std::string aniMoveDown = "BalloonDown";  // the balloon's landing
  std::string aniRunBonus = "RunBonus";   // the jump onto the bonus road
  std::string aniLeftSkisWall, aniLeftSkisWallMagnet, aniRightSkisWall, aniRightSkisWallMagnet;  // wall rides
  std::string aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;  // the four crashes
  std::string aniIdleMenu;                // standing still once an online race is decided

  // ---- motion state ----
  StatusHero statusHero = StatusHero::run;
  int numberLaneOld = 0, numberLaneNew = 0;  // current lane, target lane
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  float speedMove = 1;
  int sightCheckMove = 1;                    // +1 towards +x, -1 towards -x
  bool mesStartJump = false, doneJumpHero = true;
  bool checkFalling = false;                 // falling freely
  float speedJump = 1, timeBeginJump = 1, maxHeightJump = 100, timeLerpJump = 100;
  float countTimeFallNormal = 0, countTimeFallPower = 0, countTimeFallJumper = 0;
  bool isDown = false;                       // rolling
  bool mesStartBack = false, doneBackHero = true;
  float speedBack = 1;
  int sightCheckBack = 1;
  platform::engine::Vector3 oldPointBefore;            // the lane position the runner left (a bounce back returns there)
  int handleJumpSkisWall = 0;                // 1 / 2 while riding a left / right wall on the hoverboard
  int addMoreMove = 0;                       // buffered swipe: 0 none, 1 left, 2 right, 3 up, 4 down
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;  // the clip type playing now
  TypeAniRun typeAniRun = TypeAniRun::runNormal;    // the base run type of the power-ups in use
  int onlyShowMenu = 0;
  bool overBonusRoad = false, hideMeshBonus = false;
  std::vector<platform::physics::Collider*> listCollCheck;  // obstacles near the runner when a bounce back starts
  TypeCollider typeCollider = TypeCollider::top;  // the last contact's classification (top until one is made)
  int checkEnterExitCol = 0;                 // instance id of the surface the runner stands on

  // ---- power-ups (HeroController_Items.cpp) ----
  // An item takes effect: a pickup passes the item's x and useBuy false, the in-run use buttons the
  // runner's x and useBuy true (a head start as a hoverbike, a score booster).
  void RunFunctionItem(core::TypeItems codeItem, float pointXItems, bool useBuy);
  void UpdateXPoint();                 // the multiplier text shows "x" and xPointPlayer
  void SetLaneFollowItem(float pointItems);  // the runner onto the lane nearest to pointItems / moveLeftRight
  void UseSkis();                      // the double tap: a hoverboard from stock
  void RemoveGuide();                  // the guide's panel goes, the mission and challenge panels show

  // ---- mission and challenge progress (HeroController_Missions.cpp) ----
  void CollectItemMissions();          // one more mission item in this run; the last one pays
  void CollectItemChallenge();         // the letter valueChallenge for position indexChallenge; the last one pays
  void RemovePowerItem();
  void RemoveMagnetItem(bool setAni);
  void RemoveXPointItem();
  void RemoveSkisItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void RemoveJumperItem(bool setAni);
  void RemoveProgress(core::TypeItems codeItem);  // every timer panel of that kind ends at the next physics step
  void ResetItemUse();                 // the continuation: every power-up model off the runner
  void CreateEffectItemFly(float speedMore);  // the flight's faster road and wider volume
  void RemoveEffectItemFly();
  void HideSkisModel();
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJumper();
  void SetAniRemoveJumperRocketCable();
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniRemoveSkis();
  void CheckCeintBlock();              // every 0.5 s: a roof above the runner locks the head start
  platform::engine::Object* AttachItemModel(platform::engine::Object* itemTemplate, const char* nameItem);  // SetModelUseItem here
  void PlayRunClip(TypeAniRun type);   // the run clip of `type`, looping, with the run's speed-up and cap
  std::string aniCallSkis;             // the board's summon clip (none: the board's run clip at once)
  std::string aniFallRocket, aniFallCable, aniFallJumper;  // the end of a flight (none: no end clip)

  // pickups (HeroController_Pickup.cpp)
  // The runner's trigger volume meets an item during play: coins, keys and power-ups take effect,
  // gates hand the camera over, tunnel markers lock the head start, trampolines and balloons carry
  // the runner off from the item's place.
  void OnTriggerEnter(platform::physics::Collider& other) override;
  void PickupItem(platform::engine::Object& itemObject);  // the pickup of one item object (with an ItemInformation)
  platform::engine::Object* myHotAirBalloon = nullptr;    // the runner's copy of the balloon taken
  int myHotAirBalloonId = 0;                    // its id: the balloon may have gone with what it landed on
  std::string valueChallenge;                   // the last challenge letter picked up
  int indexChallenge = -1;                      // the letter position it was made for

  // ---- the balloon ride (HeroController_Balloon.cpp) ----
  // play -> flyScene: the take-off clip, a kinematic rise to balloonHeight where a new scene is
  // ordered below, timeFlying seconds of hover, a free fall and the landing clip -> play.
  void RunBalloonItem(float pointXItems);  // the balloon taken at x
  void SetAniAddBalloon();             // flights end, the board hides, the take-off clip plays
  void FlyBalloon();                   // the take-off clip has ended: the rise begins
  void RunFlyBalloon();                // per frame: rise, hover, and the end of the hover
  void SetFallBalloon();               // the hover ends: gravity takes the runner down
  void LandBalloon(platform::engine::Object* landedOn);  // a contact from below ends the fall
  void DestroyBalloon();               // the balloon model goes (a delayed call after the landing)
  float speedFlying = 0;               // the rise speed in use
  float runTimeFlying = 0;             // seconds spent at balloon height so far
  bool isFlying = false;               // at the top: the new scene has been ordered
  bool mesFlyBalloon = false;          // the rise or the hover is under way

  // ---- the bonus road (HeroController_Bonus.cpp) ----
  // play -> bonusEffect: a jump behind a closing curtain, the runner hidden while the bonus scene is
  // built -> play with useBonus: the runner drops onto the road -> a fall, a crash or the reward box
  // -> bonusEffect behind the curtain -> play: dropped from jumpCableHeight onto a new normal scene.
  void RunBonusItem(float pointXItems);  // the bonus-road entry taken at x
  void SetAniAddBonus();               // every power-up ends, the bonus clip plays
  bool BuildBonusRoad();               // at the top of the bonus jump; true once the runner may fall onto the road
  void RunBoxBonus();                  // the reward box: a random stock reward, then the road ends
  void SetDownBonusRoad(int typeAni);  // the road ends: 0 a fall, 1 a crash, 2 the reward box
  void CheckEffectBonusDone();         // polled by name until the curtain covers the screen

 private:
  void MoveSide(bool left, bool checkMoreMove);
  void PlayGuide(int fromStep, const std::vector<std::string>& text, float arrowAngle, bool hideArrow);
  void SideClip(bool left);
  void JumpClip();
  void DownClip();
  void SetColliderHalf(bool half);
  void CheckOutOfWorld();
  void ResetCameraFollow();
  void ReactContact(TypeCollider type, const BarrierInformation* info);
  void SideContact(TypeCollider type, const BarrierInformation* info);
  void EndHoverboard();                      // every hoverboard timer ends (the board with it)
  void PlayClipOrSkip(const std::string& clip, TypeAniRun type, bool loop, float maxSpeed);  // a missing clip counts as played
  void ShowBody(bool show);                  // the direct children and the ground shadow
  bool CurtainCovers() const;                // the bonus-road curtain covers the screen (or there is none)
  core::PageMainGame* MainPage() const;            // the main page, for the chaser and the recording
  bool FlightInUse() const;                  // jetpack, trampoline or hoverbike
  bool FlightTimerOnShow() const;            // the jetpack's or hoverbike's timer still runs
  platform::physics::Rigidbody* Body() const;
  CameraController* Camera();

  std::string nameAniNow;                    // the clip played last (capacity kept: no allocation in a run)
  std::vector<platform::physics::Collider*> overlaps;   // sphere query results of a hoverboard save (capacity kept)
  std::vector<int> hiddenChildIds;           // the children hidden for the bonus-road build-up (capacity kept)
  CameraController* camera = nullptr;        // the follow camera, looked up at start and restart
  static inline int liveCount = 0;           // controllers started and not yet destroyed (for the dump section)
  struct Counted {                           // this controller is in liveCount; a copy starts uncounted
    bool on = false;
    Counted() = default;
    Counted(const Counted&) {}
    Counted& operator=(const Counted&) = delete;
  };
  Counted counted;
};
}  // namespace runner
