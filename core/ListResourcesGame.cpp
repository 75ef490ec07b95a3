#include "core/ListResourcesGame.h"

#include "assets/GameSounds.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

void ListResourcesGame::Register(engine::ClassBuilder<ListResourcesGame>& b) {
  b.RefList("audioSource", &ListResourcesGame::audioSource);
  b.Ref("textWaitAMoment", &ListResourcesGame::textWaitAMoment);
}

void ListResourcesGame::MakeClips() {
  if (!clips.empty()) return;
  auto keep = [](std::shared_ptr<const platform::AudioClip> clip) {
    clips.push_back(clip);
    return clip.get();
  };
  const auto* click = keep(GameSounds::ButtonClick());
  const auto* coin = keep(GameSounds::CoinDing());
  const auto* jump = keep(GameSounds::JumpWhoosh());
  const auto* roll = keep(GameSounds::Roll());
  const auto* land = keep(GameSounds::LandThud());
  const auto* crash = keep(GameSounds::Crash());
  const auto* stumble = keep(GameSounds::Stumble());
  const auto* power = keep(GameSounds::PowerUp());
  const auto* beep = keep(GameSounds::CountdownBeep());
  const auto* siren = keep(GameSounds::PoliceSiren());
  const auto* music = keep(GameSounds::MusicLoop());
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
  for (int hero = 1; hero <= GameSounds::kHeroVoices; ++hero) voices.push_back(GameSounds::HeroVoice(hero));
}

void ListResourcesGame::Start() {
  MakeClips();
  // The voices are named in data (the character page's list), so the engine's sound system knows them.
  auto& sounds = GetObject().GetEngine().GetSystem<engine::AudioSystem>();
  for (const auto& voice : voices) sounds.AddClip(voice);
  Modules::audioSource = audioSource;
  LanguageText::Set(textWaitAMoment, AllLanguages::menuWaitMoment, false);
  engine::Time::SetTargetFrameRate(60);
}
