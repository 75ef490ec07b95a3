/*
 * Plays a named sound and starts the particle systems on the object's direct children. IsPlay
 * answers from the first child alone, so that child has to stand for the whole effect.
 */
#include "runner/PlayParticle.h"

#include "core/Modules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace runner {
void PlayParticle::Register(platform::engine::ClassBuilder<PlayParticle>& b) {
  b.Method("Play", &PlayParticle::Play);
  b.Field("audioPlay", &PlayParticle::audioPlay);
}

void PlayParticle::Play(bool isCoins) {
  platform::engine::Object& me = GetObject();
  if (!audioPlay.empty()) {
    // Without an audio system the sound is left out and the particles still start.
    if (auto* audio = me.GetEngine().FindSystem<platform::audio::AudioSystem>()) {
      const platform::audio::AudioClipPtr clip = audio->FindNamedClip(audioPlay);
      core::Modules::PlayAudioClipFree(clip.get(), isCoins);
    }
  }
  for (size_t i = 0; i < me.ChildCount(); ++i) {
    if (auto* particles = me.Child(i)->GetComponent<platform::particles::ParticleSystem>()) particles->Play();
  }
}

bool PlayParticle::IsPlay() const {
  const platform::engine::Object* first = GetObject().Child(0);
  const auto* particles = first ? first->GetComponent<platform::particles::ParticleSystem>() : nullptr;
  // No child, or a first child without particles, counts as not playing.
  return particles && particles->IsPlaying();
}
}  // namespace runner
