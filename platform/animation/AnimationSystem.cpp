/*
 * Drives the registered clip players and animators once per AfterUpdate, players first, giving
 * each scaled or real frame time as it asks. Evaluating one may add or remove others, so the lists
 * are walked by index and a removal during the pass leaves a null slot. Compact clears those slots
 * after both walks. The lists hold plain pointers, so a component has to be taken out before it is
 * destroyed.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StateReport.h"

#include <algorithm>

namespace platform::animation {

namespace {
constexpr const char* kReportSection = "animation";
}  // namespace

AnimationSystem::AnimationSystem(engine::Engine& owner) : engine(owner) {
  // The callback captures this, so the destructor has to remove the section before the object goes
  // away.
  engine::StateReport::SetSection(kReportSection, [this] { return Report(); });
}

AnimationSystem::~AnimationSystem() { engine::StateReport::RemoveSection(kReportSection); }

data::Json AnimationSystem::Report() const {
  data::Json animatorList = data::Json::array();
  for (const Animator* a : animators) {
    // Slots emptied during a pass stay null until it ends, and a report may be asked for in
    // between.
    if (!a) continue;
    animatorList.push_back(
        {{"object", a->GetObject().Name()}, {"state", a->CurrentStateName()}, {"time", a->NormalizedTime()}});
  }
  data::Json playerList = data::Json::array();
  for (const Animation* p : players) {
    if (!p) continue;
    data::Json playing = data::Json::array();
    for (size_t i = 0; i < p->StateCount(); ++i) {
      if (p->StateAt(i)->enabled) playing.push_back(p->StateAt(i)->Name());
    }
    playerList.push_back({{"object", p->GetObject().Name()}, {"playing", std::move(playing)}});
  }
  return {{"animators", std::move(animatorList)}, {"players", std::move(playerList)}};
}

template <class T>
void AnimationSystem::Drop(std::vector<T*>& list, T* item, bool inPass, bool& hasHoles) {
  const auto it = std::find(list.begin(), list.end(), item);
  // Removing an item that is not listed does nothing, so a second removal does no harm.
  if (it == list.end()) return;
  if (inPass) {
    *it = nullptr;  // the pass in progress walks this list by index
    hasHoles = true;
  } else {
    // Outside a pass no index is in use, so closing the gap at once is fine.
    list.erase(it);
  }
}

void AnimationSystem::AddPlayer(Animation* player) {
  if (std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
}

void AnimationSystem::RemovePlayer(Animation* player) { Drop(players, player, iterating, holes); }

void AnimationSystem::AddAnimator(Animator* animator) {
  if (std::find(animators.begin(), animators.end(), animator) == animators.end()) animators.push_back(animator);
}

void AnimationSystem::RemoveAnimator(Animator* animator) { Drop(animators, animator, iterating, holes); }

// Skips null slots, so the count is right even in the middle of a pass.
size_t AnimationSystem::LiveCount() const {
  return static_cast<size_t>(std::count_if(players.begin(), players.end(), [](auto* p) { return p != nullptr; }) +
                             std::count_if(animators.begin(), animators.end(), [](auto* a) { return a != nullptr; }));
}

void AnimationSystem::AfterUpdate() {
  const engine::TimeState& time = engine.GetTime();
  const float scaled = time.deltaTime;
  // Real time is cut like game time, so a hitch does not throw interface animations far ahead.
  const float unscaled = std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
  // One flag covers both lists: an animator removed while the players are being walked leaves a
  // hole as well.
  iterating = true;
  // The size is read again on each turn, so a player added by another player's Evaluate is reached
  // in this same pass, and a push_back that reallocates the list does not upset the walk.
  for (size_t i = 0; i < players.size(); ++i) {
    if (Animation* p = players[i]) p->Evaluate(p->unscaledTime ? unscaled : scaled);
  }
  for (size_t i = 0; i < animators.size(); ++i) {
    if (Animator* a = animators[i]) a->Evaluate(a->unscaledTime ? unscaled : scaled);
  }
  iterating = false;
  if (holes) Compact();
}

// Shifts the remaining entries down, so it must not run while a pass is using their indexes.
void AnimationSystem::Compact() {
  std::erase(players, nullptr);
  std::erase(animators, nullptr);
  holes = false;
}

void AnimationSystem::ComponentRemoved(engine::Component* component) {
  // Players leave in OnDisable already; this catches any that did not.
  const auto player = std::find_if(players.begin(), players.end(),
                                   [&](Animation* p) { return p && static_cast<engine::Component*>(p) == component; });
  // Goes through RemovePlayer rather than erasing here, so a removal during a pass still leaves a
  // hole.
  if (player != players.end()) RemovePlayer(*player);
  const auto animator = std::find_if(animators.begin(), animators.end(),
                                     [&](Animator* a) { return a && static_cast<engine::Component*>(a) == component; });
  if (animator != animators.end()) RemoveAnimator(*animator);
}

}  // namespace platform::animation
