// Sound effects on the scene's pool of effect players, with the coin-sound pitch ladder, and music.

#include "core/Modules.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace core {
void Modules::PlayAudioClipFree(const platform::audio::AudioClip* audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  if (typeCoin) {
    const float now = static_cast<float>(platform::engine::Time::GameTime());
    if (now - oldTimePlayCoin < 0.1f) return;  // coins picked up in a burst sound once
    if (oldTime != 0 && now - oldTime < 0.5f) {
      oldTime = now;
      pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    } else {
      oldTime = now;
      pitchCoin = minPitchCoin;
    }
  }
  platform::audio::AudioSource* player = nullptr;
  for (platform::audio::AudioSource* source : audioSource) {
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
    oldTimePlayCoin = static_cast<float>(platform::engine::Time::GameTime());
  } else {
    player->pitch = 1;
  }
  player->Play();
}

void Modules::PlayAudioClipLoop(const platform::audio::AudioClip* audio, platform::engine::Object* tran) {
  if (!tran) return;
  auto* source = tran->GetComponent<platform::audio::AudioSource>();
  if (!source) {
    source = tran->AddComponent<platform::audio::AudioSource>();
    source->playOnAwake = false;
  }
  source->SetClip(audio);
  source->volume = static_cast<float>(volumeBackground);
  source->loop = true;
  source->Play();
}
}  // namespace core
