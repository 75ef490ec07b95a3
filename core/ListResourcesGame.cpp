#include "core/ListResourcesGame.h"

#include "assets/GameSounds.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace core {
void ListResourcesGame::Register(platform::engine::ClassBuilder<ListResourcesGame>& b) {
  b.RefList("audioSource", &ListResourcesGame::audioSource);
  b.Ref("textWaitAMoment", &ListResourcesGame::textWaitAMoment);
}

void ListResourcesGame::MakeClips() {
  if (!clips.empty()) return;
  auto keep = [](std::shared_ptr<const platform::audio::AudioClip> clip) {
    clips.push_back(clip);
    return clip.get();
  };
  const auto* click = keep(assets::GameSounds::ButtonClick());
  const auto* coin = keep(assets::GameSounds::CoinDing());
  const auto* jump = keep(assets::GameSounds::JumpWhoosh());
  const auto* roll = keep(assets::GameSounds::Roll());
  const auto* land = keep(assets::GameSounds::LandThud());
  const auto* crash = keep(assets::GameSounds::Crash());
  const auto* stumble = keep(assets::GameSounds::Stumble());
  const auto* power = keep(assets::GameSounds::PowerUp());
  const auto* beep = keep(assets::GameSounds::CountdownBeep());
  const auto* siren = keep(assets::GameSounds::PoliceSiren());
  const auto* music = keep(assets::GameSounds::MusicLoop());
  Modules::audioBackgrond = music;
  Modules::audioRoadBonus = music;
  Modules::audioButton = click;
  Modules::audioTapPlay = click;
  Modules::audioOpenBox = power;
  Modules::audioSwipeMove = roll;
  Modules::audioSwipeUp = jump;
  Modules::audioSwipeDown = roll;
  Modules::audioUpSkis = power;
  Modules::audioCollider = stumble;
  Modules::audioColliderDie = crash;
  Modules::audioSurprise = beep;
  Modules::audioShowMessage = click;
  Modules::audioRocket = power;
  Modules::audioCable = power;
  Modules::audioTrapoline = jump;
  Modules::audioBrokenGlass = crash;
  Modules::audioParReborn = power;
  Modules::audioParColSkis = crash;
  Modules::audioBonusText = beep;
  Modules::audioEatBonusBox = coin;
  Modules::audioPoStart = siren;
  Modules::audioPoNear = siren;
  Modules::audioPoFar = land;
}

void ListResourcesGame::Start() {
  MakeClips();
  Modules::audioSource = audioSource;
  meta::LanguageText::Set(textWaitAMoment, meta::AllLanguages::menuWaitMoment, false);
  platform::engine::Time::SetTargetFrameRate(60);
}
}  // namespace core
