// Sound effects on the scene's pool of effect players, with the coin-sound pitch ladder, and music.

#include "core/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

#include <algorithm>

void Modules::PlayAudioClipFree(const platform::AudioClip* audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  if (typeCoin) {
    const float now = static_cast<float>(engine::Time::GameTime());
    if (now - oldTimePlayCoin < 0.1f) return;  // coins picked up in a burst sound once
    if (oldTime != 0 && now - oldTime < 0.5f) {
      oldTime = now;
      pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    } else {
      oldTime = now;
      pitchCoin = minPitchCoin;
    }
  }
  engine::AudioSource* player = nullptr;
  for (engine::AudioSource* source : audioSource) {
    if (source && !source->IsPlaying()) {
      player = source;
      break;
    }
  }
  if (!player && !audioSource.empty()) player = audioSource.front();  // its sound is cut off
  if (!player) return;
  player->SetClip(audio);
  if (typeCoin) {
    player->pitch = pitchCoin;
    oldTimePlayCoin = static_cast<float>(engine::Time::GameTime());
  } else {
    player->pitch = 1;
  }
  player->Play();
}

void Modules::PlayAudioClipLoop(const platform::AudioClip* audio, engine::Object* tran) {
  if (!tran) return;
  auto* source = tran->GetComponent<engine::AudioSource>();
  if (!source) {
    source = tran->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  source->SetClip(audio);
  source->volume = static_cast<float>(volumeBackground);
  source->loop = true;
  source->Play();
}
