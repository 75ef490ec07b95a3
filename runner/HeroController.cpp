/*
 * Prepares the runner for a run or a menu preview and drives it every frame, with shared helpers
 * for its body, camera, guide and clips. Update stands still for a preview or a stopped game;
 * otherwise it advances the moves in a fixed order and then checks that the runner is still on the
 * road. The run's status lives in core::Modules, so ending a run means changing it there and
 * telling networkManager. ReStart does nothing while onlyShowMenu is above 0, so a preview has to
 * go through SetupShowMenu with 0 before it can run.
 */
#include "runner/HeroController.h"

#include "core/Modules.h"
#include "core/PanelShowUseItem.h"
#include "meta/AllLanguages.h"
#include "platform/animation/Animation.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "runner/CameraController.h"
#include "runner/CopyNames.h"

namespace runner {
// Binds members to string names. Renaming a member in the code leaves its registered name as it
// was, so code that goes by the string keeps working until the string itself is changed.
void HeroController::Register(platform::engine::ClassBuilder<HeroController>& b) {
  b.Method("MoveLeft", &HeroController::MoveLeft);
  b.Method("MoveRight", &HeroController::MoveRight);
  b.Method("MoveUp", &HeroController::MoveUp);
  b.Method("MoveDown", &HeroController::MoveDown);
  b.Method("ReStart", &HeroController::ReStart);
  b.Method("SetupShowMenu", &HeroController::SetupShowMenu);
  b.Method("ResetStatus", &HeroController::ResetStatus);
  b.Method("MoveHero", &HeroController::MoveHero);
  b.Method("SetDoneMoveLeftRight", &HeroController::SetDoneMoveLeftRight);
  b.Method("AutoControlLast", &HeroController::AutoControlLast);
  b.Method("BackHero", &HeroController::BackHero);
  b.Method("HandleBackHero", &HeroController::HandleBackHero);
  b.Method("SetDoneBackHero", &HeroController::SetDoneBackHero);
  b.Method("JumpHero", &HeroController::JumpHero);
  b.Method("SetFallJumpHero", &HeroController::SetFallJumpHero);
  b.Method("HandleOnTerrain", &HeroController::HandleOnTerrain);
  b.Method("HandleLanding", &HeroController::HandleLanding);
  b.Method("UpdateFarEnemy", &HeroController::UpdateFarEnemy);
  b.Method("ColliderWithBarrier", &HeroController::ColliderWithBarrier);
  b.Method("ColliderObjectSlowSpeed", &HeroController::ColliderObjectSlowSpeed);
  b.Method("RebornSkis", &HeroController::RebornSkis);
  b.Method("GetCollWhenBack", &HeroController::GetCollWhenBack);
  b.Method("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe);
  b.Method("SetStopGame", &HeroController::SetStopGame);
  b.Method("ShowPanelCrack", &HeroController::ShowPanelCrack);
  b.Method("SetBackObjectFollow", &HeroController::SetBackObjectFollow);
  b.Method("AddForceHero", &HeroController::AddForceHero);
  b.Method("RemoveForceHero", &HeroController::RemoveForceHero);
  // The spelling is part of the registered name: whoever uses the string must write it exactly
  // like this.
  b.Method("SetRigibodyNormal", &HeroController::SetRigibodyNormal);
  b.Method("RemoveSpeedSlow", &HeroController::RemoveSpeedSlow);
  b.Method("SetReturnRunBasic", &HeroController::SetReturnRunBasic);
  b.Method("SetAniFalling", &HeroController::SetAniFalling);
  b.Method("SetAniAfterFall", &HeroController::SetAniAfterFall);
  // the balloon ride and the bonus road
  b.Method("RunBalloonItem", &HeroController::RunBalloonItem);
  b.Method("SetAniAddBalloon", &HeroController::SetAniAddBalloon);
  b.Method("FlyBalloon", &HeroController::FlyBalloon);
  b.Method("SetFallBalloon", &HeroController::SetFallBalloon);
  b.Method("DestroyBalloon", &HeroController::DestroyBalloon);
  b.Method("RunBonusItem", &HeroController::RunBonusItem);
  b.Method("SetAniAddBonus", &HeroController::SetAniAddBonus);
  b.Method("RunBoxBonus", &HeroController::RunBoxBonus);
  b.Method("SetDownBonusRoad", &HeroController::SetDownBonusRoad);
  b.Method("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone);
  b.Ref("myHotAirBalloon", &HeroController::myHotAirBalloon);
  b.Field("valueChallenge", &HeroController::valueChallenge);
  b.Field("indexChallenge", &HeroController::indexChallenge);
  b.Field("aniMoveUp", &HeroController::aniMoveUp);
  b.Field("aniMoveDown", &HeroController::aniMoveDown);
  b.Field("aniRunBonus", &HeroController::aniRunBonus);
  b.Field("speedFlying", &HeroController::speedFlying);
  // Reported fields also appear in the "hero" section that Start sets up, so adding one here is
  // enough to show it there.
  b.ReportedField("runTimeFlying", &HeroController::runTimeFlying);
  b.ReportedField("isFlying", &HeroController::isFlying);
  b.ReportedField("mesFlyBalloon", &HeroController::mesFlyBalloon);
  // power-ups
  b.Method("UpdateXPoint", &HeroController::UpdateXPoint);
  b.Method("SetLaneFollowItem", &HeroController::SetLaneFollowItem);
  b.Method("UseSkis", &HeroController::UseSkis);
  b.Method("RemoveGuide", &HeroController::RemoveGuide);
  b.Method("RemovePowerItem", &HeroController::RemovePowerItem);
  b.Method("RemoveMagnetItem", &HeroController::RemoveMagnetItem);
  b.Method("RemoveXPointItem", &HeroController::RemoveXPointItem);
  b.Method("RemoveSkisItem", &HeroController::RemoveSkisItem);
  b.Method("RemoveRocketItem", &HeroController::RemoveRocketItem);
  b.Method("RemoveCableItem", &HeroController::RemoveCableItem);
  b.Method("RemoveJumperItem", &HeroController::RemoveJumperItem);
  b.Method("RemoveProgress", &HeroController::RemoveProgress);
  b.Method("ResetItemUse", &HeroController::ResetItemUse);
  b.Method("CreateEffectItemFly", &HeroController::CreateEffectItemFly);
  b.Method("RemoveEffectItemFly", &HeroController::RemoveEffectItemFly);
  b.Method("SetAniAddRocket", &HeroController::SetAniAddRocket);
  b.Method("SetAniAddCable", &HeroController::SetAniAddCable);
  b.Method("SetAniAddJumper", &HeroController::SetAniAddJumper);
  b.Method("SetAniRemoveJumperRocketCable", &HeroController::SetAniRemoveJumperRocketCable);
  b.Method("SetAniAddMagnet", &HeroController::SetAniAddMagnet);
  b.Method("SetAniRemoveMagnet", &HeroController::SetAniRemoveMagnet);
  b.Method("SetAniRemoveSkis", &HeroController::SetAniRemoveSkis);
  b.Method("CheckCeintBlock", &HeroController::CheckCeintBlock);
  b.Field("aniCallSkis", &HeroController::aniCallSkis);
  b.Field("aniFallRocket", &HeroController::aniFallRocket);
  b.Field("aniFallCable", &HeroController::aniFallCable);
  b.Field("aniFallJumper", &HeroController::aniFallJumper);

  b.Field("idHero", &HeroController::idHero);
  b.Field("codeBody", &HeroController::codeBody);
  b.Field("costHero", &HeroController::costHero);
  b.Field("noteHero", &HeroController::noteHero);
  b.Ref("iconSale", &HeroController::iconSale);
  b.RefList("listObjectHide", &HeroController::listObjectHide);
  b.Ref("modelIdelStun", &HeroController::modelIdelStun);
  b.Ref("modelIdelWin", &HeroController::modelIdelWin);
  b.Ref("modelIdelLose", &HeroController::modelIdelLose);
  b.Ref("pointShowHero", &HeroController::pointShowHero);
  b.Ref("pointCheckRay", &HeroController::pointCheckRay);
  b.Ref("myCollider", &HeroController::myCollider);
  b.Ref("aniHero", &HeroController::aniHero);
  b.Ref("mySkis", &HeroController::mySkis);
  b.Ref("skisHide", &HeroController::skisHide);
  b.Ref("skisNow", &HeroController::skisNow);
  b.Ref("itemCamera", &HeroController::itemCamera);
  b.Field("aniActionMenu", &HeroController::aniActionMenu);
  b.Field("aniOhNoMenu", &HeroController::aniOhNoMenu);

  b.Field("moveLeftRight", &HeroController::moveLeftRight);
  b.Field("speedMoveLeftRight", &HeroController::speedMoveLeftRight);
  b.Field("speedMoveBack", &HeroController::speedMoveBack);
  b.Field("numSpeedAct", &HeroController::numSpeedAct);
  b.Field("numSpeedAni", &HeroController::numSpeedAni);
  b.Field("jumpNormalHeight", &HeroController::jumpNormalHeight);
  b.Field("speedJumpNormal", &HeroController::speedJumpNormal);
  b.Field("jumpPowerHeight", &HeroController::jumpPowerHeight);
  b.Field("speedJumpPower", &HeroController::speedJumpPower);
  b.Field("jumpRocketHeight", &HeroController::jumpRocketHeight);
  b.Field("speedJumpRocket", &HeroController::speedJumpRocket);
  b.Field("jumpJumperHeight", &HeroController::jumpJumperHeight);
  b.Field("speedJumpJumper", &HeroController::speedJumpJumper);
  b.Field("jumpCableHeight", &HeroController::jumpCableHeight);
  b.Field("speedJumpCable", &HeroController::speedJumpCable);
  b.Field("jumpBonusHeight", &HeroController::jumpBonusHeight);
  b.Field("speedJumpBonus", &HeroController::speedJumpBonus);
  b.Field("balloonHeight", &HeroController::balloonHeight);
  b.Field("speedBalloonFly", &HeroController::speedBalloonFly);
  b.Field("timeFallNormal", &HeroController::timeFallNormal);
  b.Field("timeFallPower", &HeroController::timeFallPower);
  b.Field("timeFallJumper", &HeroController::timeFallJumper);
  b.Field("timeFlying", &HeroController::timeFlying);
  // Start overwrites these three from myCollider, so values set through the registration last only
  // when the runner has no collider object.
  b.Field("originScaleX", &HeroController::originScaleX);
  b.Field("originScaleY", &HeroController::originScaleY);
  b.Field("originPointY", &HeroController::originPointY);

  b.Field("aniRunNormal", &HeroController::aniRunNormal);
  b.Field("aniRunMagnet", &HeroController::aniRunMagnet);
  b.Field("aniRunSkis", &HeroController::aniRunSkis);
  b.Field("aniRunSkisMagnet", &HeroController::aniRunSkisMagnet);
  b.Field("aniRunRocket", &HeroController::aniRunRocket);
  b.Field("aniRunRocketMagnet", &HeroController::aniRunRocketMagnet);
  b.Field("aniRunCable", &HeroController::aniRunCable);
  b.Field("aniRunCableMagnet", &HeroController::aniRunCableMagnet);
  b.Field("aniRunJumper", &HeroController::aniRunJumper);
  b.Field("aniJumpNormal", &HeroController::aniJumpNormal);
  b.Field("aniJumpPower", &HeroController::aniJumpPower);
  b.Field("aniJumpMagnet", &HeroController::aniJumpMagnet);
  b.Field("aniJumpMagnetPower", &HeroController::aniJumpMagnetPower);
  b.Field("aniJumpSkis", &HeroController::aniJumpSkis);
  b.Field("aniJumpSkisPower", &HeroController::aniJumpSkisPower);
  b.Field("aniJumpSkisMagnet", &HeroController::aniJumpSkisMagnet);
  b.Field("aniJumpSkisMagnetPower", &HeroController::aniJumpSkisMagnetPower);
  b.Field("aniFallNormal", &HeroController::aniFallNormal);
  b.Field("aniFallMagnet", &HeroController::aniFallMagnet);
  b.Field("aniFallSkis", &HeroController::aniFallSkis);
  b.Field("aniFallSkisMagnet", &HeroController::aniFallSkisMagnet);
  b.Field("aniLeftNormal", &HeroController::aniLeftNormal);
  b.Field("aniLeftMagnet", &HeroController::aniLeftMagnet);
  b.Field("aniLeftSkis", &HeroController::aniLeftSkis);
  b.Field("aniLeftSkisMagnet", &HeroController::aniLeftSkisMagnet);
  b.Field("aniLeftRocket", &HeroController::aniLeftRocket);
  b.Field("aniLeftRocketMagnet", &HeroController::aniLeftRocketMagnet);
  b.Field("aniRightNormal", &HeroController::aniRightNormal);
  b.Field("aniRightMagnet", &HeroController::aniRightMagnet);
  b.Field("aniRightSkis", &HeroController::aniRightSkis);
  b.Field("aniRightSkisMagnet", &HeroController::aniRightSkisMagnet);
  b.Field("aniRightRocket", &HeroController::aniRightRocket);
  b.Field("aniRightRocketMagnet", &HeroController::aniRightRocketMagnet);
  b.Field("aniLeftCable", &HeroController::aniLeftCable);
  b.Field("aniLeftCableMagnet", &HeroController::aniLeftCableMagnet);
  b.Field("aniRightCable", &HeroController::aniRightCable);
  b.Field("aniRightCableMagnet", &HeroController::aniRightCableMagnet);
  b.Field("aniDownNormal", &HeroController::aniDownNormal);
  b.Field("aniDownMagnet", &HeroController::aniDownMagnet);
  b.Field("aniDownSkis", &HeroController::aniDownSkis);
  b.Field("aniDownSkisMagnet", &HeroController::aniDownSkisMagnet);
  b.Field("aniSideLeft", &HeroController::aniSideLeft);
  b.Field("aniSideRight", &HeroController::aniSideRight);
  b.Field("aniDriver", &HeroController::aniDriver);
  b.Field("aniLeftSkisWall", &HeroController::aniLeftSkisWall);
  b.Field("aniLeftSkisWallMagnet", &HeroController::aniLeftSkisWallMagnet);
  b.Field("aniRightSkisWall", &HeroController::aniRightSkisWall);
  b.Field("aniRightSkisWallMagnet", &HeroController::aniRightSkisWallMagnet);
  b.Field("aniDieFront", &HeroController::aniDieFront);
  b.Field("aniDieBack", &HeroController::aniDieBack);
  b.Field("aniDieBackScene", &HeroController::aniDieBackScene);
  b.Field("aniDieCatch", &HeroController::aniDieCatch);
  b.Field("aniIdleMenu", &HeroController::aniIdleMenu);

  // From here on comes the state that changes during a run. Most of it is put back by ReStart and
  // ResetStatus, so a new flag of this kind probably needs a line there as well.
  b.ReportedField("statusHero", &HeroController::statusHero);
  b.ReportedField("numberLaneOld", &HeroController::numberLaneOld);
  b.ReportedField("numberLaneNew", &HeroController::numberLaneNew);
  b.ReportedField("mesStartMove", &HeroController::mesStartMove);
  b.ReportedField("doneMoveLeftRight", &HeroController::doneMoveLeftRight);
  b.ReportedField("stopMoveLeftRight", &HeroController::stopMoveLeftRight);
  b.ReportedField("speedMove", &HeroController::speedMove);
  b.ReportedField("sightCheckMove", &HeroController::sightCheckMove);
  b.ReportedField("mesStartJump", &HeroController::mesStartJump);
  b.ReportedField("doneJumpHero", &HeroController::doneJumpHero);
  b.ReportedField("checkFalling", &HeroController::checkFalling);
  b.ReportedField("speedJump", &HeroController::speedJump);
  b.ReportedField("timeBeginJump", &HeroController::timeBeginJump);
  b.ReportedField("maxHeightJump", &HeroController::maxHeightJump);
  b.ReportedField("timeLerpJump", &HeroController::timeLerpJump);
  b.ReportedField("countTimeFallNormal", &HeroController::countTimeFallNormal);
  b.ReportedField("countTimeFallPower", &HeroController::countTimeFallPower);
  b.ReportedField("countTimeFallJumper", &HeroController::countTimeFallJumper);
  b.ReportedField("isDown", &HeroController::isDown);
  b.ReportedField("mesStartBack", &HeroController::mesStartBack);
  b.ReportedField("doneBackHero", &HeroController::doneBackHero);
  b.ReportedField("speedBack", &HeroController::speedBack);
  b.ReportedField("sightCheckBack", &HeroController::sightCheckBack);
  b.ReportedField("oldPointBefore", &HeroController::oldPointBefore);
  b.ReportedField("handleJumpSkisWall", &HeroController::handleJumpSkisWall);
  b.ReportedField("addMoreMove", &HeroController::addMoreMove);
  b.ReportedField("mesAniRunNow", &HeroController::mesAniRunNow);
  b.ReportedField("typeAniRun", &HeroController::typeAniRun);
  b.ReportedField("onlyShowMenu", &HeroController::onlyShowMenu);
  b.ReportedField("overBonusRoad", &HeroController::overBonusRoad);
  b.ReportedField("hideMeshBonus", &HeroController::hideMeshBonus);
  b.RefList("listCollCheck", &HeroController::listCollCheck);
  b.ReportedField("typeCollider", &HeroController::typeCollider);
  b.ReportedField("checkEnterExitCol", &HeroController::checkEnterExitCol);
}

void HeroController::Awake() {
  // An animation already assigned wins over the search. The search may find nothing, which is why
  // PlayClip checks aniHero again.
  if (!aniHero) aniHero = GetComponentInChildren<platform::animation::Animation>(true);
  // Room is set aside up front so these buffers need no new memory during a run until they outgrow
  // it. A clip name of up to 64 characters, for example, is copied into nameAniNow without an
  // allocation.
  nameAniNow.reserve(64);
  listCollCheck.reserve(64);
  overlaps.reserve(512);
  hiddenChildIds.reserve(32);
}

void HeroController::Start() {
  if (myCollider) {
    // The collider's size and height are taken as the normal ones, so it must still have its
    // normal shape when Start runs.
    originScaleX = myCollider->LocalScale().x;
    originScaleY = myCollider->LocalScale().y;
    originPointY = myCollider->LocalPosition().y;
  }
  // Kept for Camera(). ReStart repeats the search, so a new run doesn't depend on what was found
  // here.
  camera = GetObject().GetEngine().FindComponentOfType<CameraController>();
  core::Modules::ReserveRoomUseItem(&GetObject(), codeBody, mySkis);
  // One "hero" section for every runner alive: it shows the run's runner, whichever started last.
  if (counted.on) return;
  // The flag belongs to this runner and pairs one count in Start with one in OnDestroy, even if
  // Start were to run again.
  counted.on = true;
  // Only the step from 0 to 1 installs the section. With two runners alive the count is 2;
  // destroying one leaves 1, and the section stays.
  if (liveCount++ == 0) {
    platform::engine::StateReport::SetSection("hero", [] {
      // The profile's characters and boards: the ones in use and the ones owned.
      platform::data::Json choice{{"codeHeroUse", core::Modules::codeHeroUse}, {"codeSkisUse", core::Modules::codeSkisUse},
                            {"listHeroUnlock", core::Modules::listHeroUnlock}, {"listSkisUnlock", core::Modules::listSkisUnlock}};
      // The callback captures no runner and looks up mainCharacter at each call, so it doesn't
      // depend on the runner that installed it. With no main character, or one without this
      // component, the section holds just the profile's choice.
      const HeroController* h = core::Modules::mainCharacter ? core::Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
      if (!h) return choice;
      // The reported fields, and what the runner shows beside them.
      platform::data::Json out = platform::engine::StateReport::Fields(*h);
      // Added here too, so the section carries the profile's keys with or without a runner.
      out.update(choice);
      out["idHero"] = h->idHero;  // the character on the road (the first one when the saved code is unknown)
      const platform::engine::Vector3 p = h->GetObject().Position();
      out["position"] = platform::data::Json::array({p.x, p.y, p.z});
      out["colliderScaleY"] = h->myCollider ? h->myCollider->LocalScale().y : 1.0f;
      out["clip"] = h->nameAniNow;
      // A reference is registered with Ref and not as a reported field; the section gives only
      // whether a balloon is there.
      out["balloon"] = h->myHotAirBalloon != nullptr;
      out["useBonus"] = core::Modules::useBonus;
      // Only the number of colliders is given, not the list.
      out["listCollCheck"] = h->listCollCheck.size();
      // Which character and board the run shows: the templates' names ("Hero003", "Board007").
      out["model"] = TemplateName(h->GetObject());
      out["board"] = h->mySkis ? h->mySkis->Name() : std::string();
      return out;
    });
  }
}

void HeroController::OnDestroy() {
  // A runner destroyed before its Start was not counted and must not lower liveCount, or the
  // section would go while another runner still needs it.
  if (!counted.on) return;
  counted.on = false;
  if (--liveCount == 0) platform::engine::StateReport::RemoveSection("hero");
}

void HeroController::Update() {
  // Only stop halts the moves. With the status at over they still run, so a move in progress can
  // play out after the run has ended.
  if (onlyShowMenu > 0 || core::Modules::statusGame == core::StatusGame::stop) return;
  ReturnRunBasic();
  RunMoveHero();
  RunJumpHero();
  RunBackHero();
  RunFlyBalloon();
  // RemoveForceHero(true) puts the body to sleep, and a sleeping body is left out of the
  // simulation. Waking it here limits that sleep to the next frame in which the runner is active.
  if (platform::physics::Rigidbody* body = Body(); body && body->IsSleeping()) body->WakeUp();
  // Comes after the moves so that it sees this frame's position. The play condition also keeps a
  // run that has just ended from being ended again in the next frame.
  if (core::Modules::statusGame == core::StatusGame::play) CheckOutOfWorld();
}

void HeroController::CheckOutOfWorld() {
  const platform::engine::Vector3 p = GetObject().Position();
  // The bonus road has its own floor: at a height of -6 the runner is sent down from it, while on
  // the normal track -6 is within bounds. Above that floor the sideways limits below still apply.
  if (core::Modules::useBonus) {
    if (p.y < -5) {
      SetDownBonusRoad(0);
      return;
    }
  }
  // The limits are exclusive, so x at exactly 10 is still on the road. The floor lies far down
  // because the track has a lower level, with its ground near -20.7
  // (CameraController::heightUnder), where running must not count as a fall.
  if (!(p.y < -50 || p.x > 10 || p.x < -10)) return;
  if (core::Modules::startViewOnline && core::Modules::networkManager) {
    // Off the road in an online race is a loss like a crash: the room is left, so the opponent wins,
    // and the race's result settles the run.
    core::Modules::statusGame = core::StatusGame::over;
    // The status is already over at this point, so Update stops calling this check and CancelRoom
    // goes out once per fall.
    core::Modules::networkManager->SendMessage("CancelRoom", {}, false);
    return;
  }
  // Also reached when startViewOnline is set but there is no networkManager. The flag is cleared
  // first, so what follows handles the end as that of an ordinary run.
  core::Modules::startViewOnline = false;
  if (core::Modules::networkManager) core::Modules::networkManager->SendMessage("ResetRoom", {}, false);
  core::Modules::statusGame = core::StatusGame::over;
  // The status is set before this call, so code run from it already finds the game over.
  core::Modules::HandleGameOver();
}

// ---- run and menu ----

void HeroController::SetupShowMenu(int indexValue) {
  // Above 0 means a preview, which also switches off Update and ReStart. A value of 1 disables the
  // body and the box, and a later 0 enables both again.
  onlyShowMenu = indexValue;
  // A preview on a menu page takes no part in physics.
  const bool physics = indexValue <= 0;
  if (auto* body = GetComponent<platform::physics::Rigidbody>()) body->SetEnabled(physics);
  if (myCollider) {
    // The box sits on the myCollider object, while the Rigidbody is on the runner itself, so each
    // is looked up in its own place.
    if (auto* box = myCollider->GetComponent<platform::physics::BoxCollider>()) box->SetEnabled(physics);
  }
}

// Puts the runner back on the middle lane in a plain run. What is left of the last run is cleared
// first and new timers are set last: a CancelInvoke after them would drop them too.
void HeroController::ReStart() {
  if (onlyShowMenu > 0) return;
  camera = GetObject().GetEngine().FindComponentOfType<CameraController>();
  // Needs the camera found just above; with none in the scene it does nothing.
  ResetCameraFollow();
  ResetStatus();
  ResetDown(false, false);
  stopMoveLeftRight = false;
  handleJumpSkisWall = 0;
  // Lane 0 goes with x = 0, set below. The old lane, the new lane and the position have to agree,
  // or the runner would stand beside the lane it is counted in.
  numberLaneOld = numberLaneNew = 0;
  addMoreMove = 0;
  const platform::engine::Vector3 p = GetObject().Position();
  // The height is kept and only x and z return to 0. The push from AddForceHero below then takes a
  // runner that is still in the air down to the ground.
  GetObject().SetPosition({0, p.y, 0});
  oldPointBefore = {0, p.y, 0};
  overBonusRoad = false;
  checkFalling = false;
  AddForceHero(7);
  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1.0f, core::Modules::moreSpeedAni, core::Modules::maxSpeedAni);
  // Delayed and repeating calls of the last run would otherwise fire in the new one, and the
  // ceiling probe would run twice over after a second ReStart.
  CancelInvoke();
  DestroyBalloon();  // a landed balloon whose delayed removal has just been cancelled
  mesFlyBalloon = isFlying = false;
  hideMeshBonus = false;
  Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(core::Modules::timeFarEnemy));
  // The first probe comes after half a second and the next ones at the same interval, until the
  // calls are cancelled.
  InvokeRepeating(&HeroController::CheckCeintBlock, 0.5f, 0.5f);  // the head start's ceiling probe
}

void HeroController::ResetStatus() {
  // Each of the three moves has a start flag and a done flag. At rest the first is false and the
  // second true, so the two lines belong together: resetting one alone would leave a move both
  // unstarted and unfinished.
  mesStartMove = mesStartJump = mesStartBack = false;
  doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

// ---- body helpers ----

platform::physics::Rigidbody* HeroController::Body() const { return GetComponent<platform::physics::Rigidbody>(); }

// A positive value pushes down. The old velocity is cleared first and VelocityChange ignores mass,
// so pushes don't add up: with speedGame 1.5 and numSpeedAct 1, a value of 7 gives a downward
// speed of 10.5 whatever the runner was doing before.
void HeroController::AddForceHero(float value) {
  RemoveForceHero(false);
  platform::physics::Rigidbody* body = Body();
  // A kinematic body doesn't answer to forces, so it is left alone. Call SetRigibodyNormal first
  // if the push has to work.
  if (!body || body->IsKinematic()) return;
  body->AddForce({0, -value * core::Modules::speedGame * numSpeedAct, 0}, platform::physics::ForceMode::VelocityChange);
  // The body may still be asleep from RemoveForceHero(true), and the push should count from the
  // next physics step.
  body->WakeUp();
}

// Stops movement and spin but leaves gravity as it is, so an awake body that uses gravity starts
// to fall again from rest. With sleep it stays put until something wakes it, at the latest the
// next active Update.
void HeroController::RemoveForceHero(bool sleep) {
  platform::physics::Rigidbody* body = Body();
  if (!body) return;
  body->SetVelocity({});
  body->SetAngularVelocity({});
  if (sleep) body->Sleep();
}

void HeroController::SetRigibodyNormal() {
  platform::physics::Rigidbody* body = Body();
  if (!body) return;
  // Undoes the kinematic state first of all, since neither gravity nor AddForceHero moves the body
  // while it lasts.
  body->SetIsKinematic(false);
  body->SetUseGravity(true);
  body->SetInterpolate(true);
}

void HeroController::RemoveSpeedSlow() {
  // Lifts a slowdown but keeps a boost: 0.6 becomes 1, while 1.5 stays 1.5.
  if (core::Modules::speedAddMoreUse < 1) core::Modules::speedAddMoreUse = 1;
}

void HeroController::ResetCameraFollow() {
  // Only the smoothing time goes back to normal. The followed object and the position offset stay
  // as they are and need their own reset.
  if (CameraController* c = Camera()) c->timeFollow = c->originTimeFollow;
}

// Gives the result of the last search in Start or ReStart, which is null when the scene had no
// CameraController, so callers have to check it.
CameraController* HeroController::Camera() { return camera; }

// The balloon is not counted as a flight here; it has its own flags, mesFlyBalloon and isFlying.
bool HeroController::FlightInUse() const { return core::Modules::useJumper || core::Modules::useRocket || core::Modules::useCable; }

// Goes by the panels on show and not by the use flags, so its answer can differ from that of
// FlightInUse.
bool HeroController::FlightTimerOnShow() const {
  return core::PanelShowUseItem::FindPanel(core::TypeItems::jetpack) || core::PanelShowUseItem::FindPanel(core::TypeItems::hoverbike);
}

// ---- first-run guide ----

void HeroController::PlayGuide(int fromStep, const std::vector<std::string>& text, float arrowAngle, bool hideArrow) {
  // Each call belongs to one step of the guide. With stepGuide at 2 only a call with fromStep 2
  // passes, and it moves the guide on to 3, so making the same move again changes nothing.
  if (core::Modules::gameGuide != "YES" || core::Modules::stepGuide != fromStep) return;
  core::Modules::stepGuide = fromStep + 1;
  // A scene without the guide panel or its children still advances the guide.
  platform::engine::Object* panel = core::Modules::panelGameGuide;
  if (!panel) return;
  if (platform::engine::Object* guide = panel->FindChild("TextGuide")) {
    if (auto* label = guide->GetComponent<platform::ui::Text>()) label->SetText(meta::AllLanguages::Pick(text, core::Modules::indexLanguage));
  }
  if (platform::engine::Object* arrow = panel->FindChild("ArrowGuide")) {
    // arrowAngle is ignored when the arrow is hidden. Nothing here shows the arrow again: a later
    // call with an angle turns it but leaves it hidden.
    if (hideArrow) arrow->SetActive(false);
    else arrow->SetLocalEulerAngles({0, 0, arrowAngle});
  }
}

// ---- clips for the menus and the start ----

float HeroController::PlayClip(const std::string& clip, float speed, bool loop) {
  // Without an animation or a clip of this name the current clip and nameAniNow stay as they are,
  // and the 0 tells the caller there is nothing to wait for.
  if (!aniHero || !aniHero->State(clip)) return 0;
  auto* state = aniHero->State(clip);
  // Speed and wrap mode stay with the clip's state, so both are set on every call; otherwise an
  // earlier call's values would carry over.
  state->speed = speed;
  state->wrapMode = loop ? platform::animation::WrapMode::Loop : platform::animation::WrapMode::Once;
  // Makes a clip that is already playing start again from its beginning.
  state->Rewind();
  aniHero->Play(clip);
  nameAniNow = clip;
  // This is the length at normal speed; CallAniMenu does the scaling.
  return aniHero->ClipLength(clip);
}

// Returns the seconds one pass of the clip takes at the given speed: a clip of 2 seconds gives 4
// at speed 0.5 and 1 at speed 2. A missing clip gives 0. For a looping clip the result covers the
// first pass only.
float HeroController::CallAniMenu(const std::string& aniClip, float speedAni, bool loopAni) {
  const float length = PlayClip(aniClip, speedAni, loopAni);
  return speedAni != 0 ? length / speedAni : 0;  // a stopped clip has no play time to wait for
}
}  // namespace runner
