/*
 * Plays keyframed clips on an object through one state per clip. Play and CrossFade set which
 * states are enabled and with what weight; Evaluate then moves the weights, advances the enabled
 * states, fires their events and writes the pose. Event handlers may call back into the player
 * halfway through a frame, so changes to what plays raise playSerial, and Evaluate gives up the
 * frame when it sees a new value. Fades and the primary pointer refer to states without owning
 * them, so StopState must run before a state is destroyed.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace platform::animation {

void Animation::Register(engine::ClassBuilder<Animation>& b) {
  b.Method("Play", &Animation::Play);
  b.Method("PlayDefault", &Animation::PlayDefault);
  b.Method("Stop", &Animation::Stop);
  b.Method("StopClip", &Animation::StopClip);
  b.Field("playAutomatically", &Animation::playAutomatically);
  b.Field("unscaledTime", &Animation::unscaledTime);
  b.Field("defaultClip", &Animation::defaultClip);
  b.Field("clipNames", &Animation::clipNames);
}

// Fades in progress are left out, since their pointers lead to the other player's states; primary
// is translated to the matching copy for the same reason.
Animation::Animation(const Animation& other)
    : engine::Behaviour<Animation>(other),
      playAutomatically(other.playAutomatically),
      unscaledTime(other.unscaledTime),
      defaultClip(other.defaultClip),
      clipNames(other.clipNames) {
  states.reserve(other.states.size());
  for (const auto& s : other.states) {
    states.push_back(std::make_unique<AnimationState>(*s));
    if (s.get() == other.primary) primary = states.back().get();
  }
}

AnimationState* Animation::AddClip(AnimationClipPtr clip, const std::string& stateName) {
  PV_CHECK_RETURN(clip != nullptr, nullptr);
  const std::string& name = stateName.empty() ? clip->Name() : stateName;
  auto made = std::make_unique<AnimationState>(name, std::move(clip));
  AnimationState* raw = made.get();
  allBound = false;
  for (auto& s : states) {
    if (s->Name() != name) continue;
    // Clears the fades and the primary pointer that refer to the old state, which the next line
    // destroys.
    StopState(*s);
    s = std::move(made);
    // Tells an Evaluate that is running, when an event handler replaced the clip, to stop instead
    // of going on with this frame.
    ++playSerial;
    return raw;
  }
  states.push_back(std::move(made));
  // A cross-fade holds at most one entry per state, so CrossFade needs no allocation later.
  fades.reserve(states.size());
  return raw;
}

void Animation::RemoveClip(const std::string& stateName) {
  for (auto it = states.begin(); it != states.end(); ++it) {
    if ((*it)->Name() != stateName) continue;
    StopState(**it);
    states.erase(it);
    ++playSerial;
    return;
  }
}

AnimationState* Animation::State(const std::string& stateName) const {
  for (const auto& s : states) {
    if (s->Name() == stateName) return s.get();
  }
  return nullptr;
}

bool Animation::Play(const std::string& stateName) {
  AnimationState* s = State(stateName);
  if (!s) {
    base::LogF(base::LogLevel::Error, "animation on %s has no clip %s", GetObject().Name().c_str(),
                   stateName.c_str());
    return false;
  }
  for (auto& other : states) {
    if (other.get() != s && other->enabled) StopState(*other);
  }
  // The chosen state may itself have been fading; a leftover entry would go on changing the weight
  // set below.
  fades.clear();
  s->enabled = true;
  s->weight = 1;
  if (!s->IsBound()) s->Bind(GetObject());
  primary = s;
  ++playSerial;
  return true;
}

bool Animation::PlayDefault() {
  if (!defaultClip.empty()) return Play(defaultClip);
  if (states.empty()) return false;
  return Play(states.front()->Name());
}

bool Animation::CrossFade(const std::string& stateName, float seconds) {
  // Written this way round so that NaN, like zero and negative times, also means an immediate
  // Play.
  if (!(seconds > 0)) return Play(stateName);
  AnimationState* s = State(stateName);
  if (!s) return Play(stateName);  // logs the unknown name
  fades.clear();
  for (auto& other : states) {
    // Each fade starts from the weight reached so far, so interrupting one causes no jump: a clip
    // at 0.75 on its way out goes from 0.75 to 0, or back up to 1 if it is the one asked for.
    if (other.get() != s && other->enabled) fades.push_back({other.get(), other->weight, 0, 0, seconds});
  }
  if (!s->enabled) {
    s->enabled = true;
    s->weight = 0;
  }
  fades.push_back({s, s->weight, 1, 0, seconds});
  if (!s->IsBound()) s->Bind(GetObject());
  primary = s;
  ++playSerial;
  return true;
}

// Keeps the rule that no fade and no primary pointer refers to a stopped state. It leaves
// playSerial alone: callers raise it, while Evaluate also stops states as part of a normal frame.
void Animation::StopState(AnimationState& state) {
  state.enabled = false;
  state.Rewind();
  std::erase_if(fades, [&](const Fade& f) { return f.state == &state; });
  if (primary == &state) primary = nullptr;
}

void Animation::Stop() {
  for (auto& s : states) StopState(*s);
  ++playSerial;
}

void Animation::StopClip(const std::string& stateName) {
  if (AnimationState* s = State(stateName)) {
    StopState(*s);
    ++playSerial;
  }
}

bool Animation::IsPlaying(const std::string& stateName) const {
  const AnimationState* s = State(stateName);
  return s && s->enabled;
}

bool Animation::IsPlaying() const {
  return std::any_of(states.begin(), states.end(), [](const auto& s) { return s->enabled; });
}

float Animation::ClipLength(const std::string& stateName) const {
  const AnimationState* s = State(stateName);
  return s ? s->Length() : 0.0f;
}

// Playing states are bound at once; the others wait for the next Evaluate, which binds them
// because allBound is false.
void Animation::Rebind() {
  allBound = false;
  for (auto& s : states) s->Unbind();
  for (auto& s : states) {
    if (s->enabled) s->Bind(GetObject());
  }
}

void Animation::Sample() {
  for (auto& s : states) {
    if (s->enabled && !s->IsBound()) s->Bind(GetObject());
  }
  ApplyPose();
}

AnimationState* Animation::Primary() const { return primary && primary->enabled ? primary : nullptr; }

bool Animation::FireEvent(void* self, const AnimationEvent& event) {
  auto* a = static_cast<Animation*>(self);
  const std::uint64_t serial = a->playSerial;
  a->GetObject().SendMessage(event.function, event.argument, true);
  // A method that played, stopped, disabled or hid this player has the last word.
  return a->playSerial == serial && a->IsActiveAndEnabled();
}

void Animation::Evaluate(float seconds) {
  for (size_t i = 0; i < fades.size();) {
    Fade& f = fades[i];
    // Counts time forwards even when the player is given negative seconds.
    f.elapsed += std::fabs(seconds);
    const float t = f.duration > 0 ? std::min(1.0f, f.elapsed / f.duration) : 1.0f;
    // Fading from 1 to 0 over 0.3 seconds, the weight after 0.1 seconds is 1 + (0 - 1) / 3, about
    // 0.67.
    f.state->weight = f.from + (f.to - f.from) * t;
    if (t < 1) {
      ++i;
      continue;
    }
    AnimationState* done = f.state;
    // The last entry fills the gap, so i stays where it is and that entry is handled next.
    fades[i] = fades.back();
    fades.pop_back();
    if (done->weight <= 0) StopState(*done);
  }
  if (!allBound) {
    // Every clip at once, on the first frame: playing one later finds its objects ready.
    for (auto& s : states) {
      if (!s->IsBound()) s->Bind(GetObject());
    }
    allBound = true;
  }
  const std::uint64_t serial = playSerial;
  // Goes by index because a handler may add a clip and make the vector grow.
  for (size_t i = 0; i < states.size(); ++i) {
    AnimationState& s = *states[i];
    if (!s.enabled) continue;
    if (!s.IsBound()) s.Bind(GetObject());
    const AdvanceResult result = s.Advance(seconds, &Animation::FireEvent, this);
    // Leaves without writing a pose: the handler's change takes effect from the next Evaluate.
    if (result == AdvanceResult::Aborted || playSerial != serial || !IsActiveAndEnabled()) return;
    if (result == AdvanceResult::Ended) {
      // Has to be written here, as StopState disables the state and ApplyPose then skips it.
      s.Apply(std::min(1.0f, s.weight));  // the last pose stays
      StopState(s);
    }
  }
  ApplyPose();
}

// The primary state is applied last, over what the other enabled states have written.
void Animation::ApplyPose() {
  AnimationState* top = Primary();
  for (const auto& s : states) {
    if (s->enabled && s.get() != top) s->Apply(std::min(1.0f, s->weight));
  }
  if (top) top->Apply(top->weight);
}

void Animation::Awake() {
  if (clipNames.empty()) return;
  AnimationLibrary& library = GetObject().GetEngine().GetSystem<AnimationSystem>().Library();
  for (const std::string& name : clipNames) {
    // Names that already have a state, such as those copied from another player, keep it with its
    // settings.
    if (State(name)) continue;
    if (AnimationClipPtr clip = library.FindClip(name)) {
      AddClip(std::move(clip));
    } else {
      base::LogF(base::LogLevel::Error, "animation on %s: no clip %s in the library",
                     GetObject().Name().c_str(), name.c_str());
    }
  }
}

void Animation::OnEnable() {
  GetObject().GetEngine().GetSystem<AnimationSystem>().AddPlayer(this);
  // A player that still has an enabled state carries on with it instead of switching to the
  // default clip.
  if (playAutomatically && !IsPlaying()) PlayDefault();
}

void Animation::OnDisable() {
  if (auto* system = GetObject().GetEngine().FindSystem<AnimationSystem>()) system->RemovePlayer(this);
}

}  // namespace platform::animation
