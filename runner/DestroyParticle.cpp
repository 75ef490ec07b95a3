/*
 * Plays the effect's sound once at start and schedules the object's own removal, timed by its
 * particle system if it has one.
 */
#include "runner/DestroyParticle.h"

#include "core/Modules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/particles/ParticleSystem.h"

namespace runner {
void DestroyParticle::Register(platform::engine::ClassBuilder<DestroyParticle>& b) {
  b.Field("sound", &DestroyParticle::sound);
  b.Field("listSound", &DestroyParticle::listSound);
  b.Field("timeMore", &DestroyParticle::timeMore);
}

void DestroyParticle::Start() {
  platform::engine::Object& me = GetObject();
  platform::engine::Engine& e = me.GetEngine();
  // The draw overwrites sound, so the lookup below is the same with or without a list.
  if (!listSound.empty()) sound = listSound[platform::engine::Random::RangeInt(0, static_cast<int>(listSound.size()))];
  if (!sound.empty()) {
    if (auto* audio = e.FindSystem<platform::audio::AudioSystem>()) {
      const platform::audio::AudioClipPtr clip = audio->FindNamedClip(sound);
      core::Modules::PlayAudioClipFree(clip.get(), clip && clip->Name() == "EatCoin");
    }
  }
  if (timeMore < 0) return;
  float life = timeMore;
  // A duration of 2 with timeMore 0.5 gives 2.5 seconds; without particles timeMore alone is the
  // life.
  if (const auto* particles = me.GetComponent<platform::particles::ParticleSystem>()) life += particles->duration;
  e.Destroy(&me, life);
}
}  // namespace runner
