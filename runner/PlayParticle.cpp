#include "runner/PlayParticle.h"

#include "core/Modules.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/particles/ParticleSystem.h"

void PlayParticle::Register(engine::ClassBuilder<PlayParticle>& b) {
  b.Method("Play", &PlayParticle::Play);
  b.Field("audioPlay", &PlayParticle::audioPlay);
}

void PlayParticle::Play(bool isCoins) {
  engine::Object& me = GetObject();
  if (!audioPlay.empty()) {
    if (auto* audio = me.GetEngine().FindSystem<engine::AudioSystem>()) {
      const platform::AudioClipPtr clip = audio->FindClip(audioPlay);
      Modules::PlayAudioClipFree(clip.get(), isCoins);
    }
  }
  for (size_t i = 0; i < me.ChildCount(); ++i) {
    if (auto* particles = me.Child(i)->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
}

bool PlayParticle::IsPlay() const {
  const engine::Object* first = GetObject().Child(0);
  const auto* particles = first ? first->GetComponent<engine::ParticleSystem>() : nullptr;
  return particles && particles->IsPlaying();
}
