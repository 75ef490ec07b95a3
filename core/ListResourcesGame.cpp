/*
 * Fills the shared Modules record with what the main scene's other components look up: icons,
 * mission items, letters, sounds and effect players. The catalogues are rebuilt on each Awake
 * because they point at this scene's objects, while the synthesised clips are made once and kept
 * in static lists for the life of the process. Modules holds plain pointers to those clips, so the
 * static lists are what keeps them valid.
 */
#include "core/ListResourcesGame.h"

#include "assets/GameSounds.h"
#include "core/ListChallengeClass.h"
#include "core/ListMissionsClass.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace core {
void ListResourcesGame::Register(platform::engine::ClassBuilder<ListResourcesGame>& b) {
  b.RefList("audioSource", &ListResourcesGame::audioSource);
  b.Ref("textWaitAMoment", &ListResourcesGame::textWaitAMoment);
  b.Field("listIconBonus", &ListResourcesGame::listIconBonus);
  b.Field("listIconMissions", &ListResourcesGame::listIconMissions);
  b.RefList("listModelMissions", &ListResourcesGame::listModelMissions);
  b.RefList("listModelChallenge", &ListResourcesGame::listModelChallenge);
}

namespace {
// A picture the scene names; a name the library does not know is a fault of the scene's data. The
// library keeps its pictures for the whole process, so the record's plain pointers never dangle.
platform::render::Sprite* NamedIcon(const std::string& name) {
  platform::render::Sprite* icon = platform::render::SpriteLibrary::Shared().Find(name).get();
  if (!icon) platform::base::LogF(platform::base::LogLevel::Error, "resources: no picture is called '%s'", name.c_str());
  return icon;
}
}  // namespace

void ListResourcesGame::Awake() {
  // Modules outlives the scene, so each catalogue is emptied first; otherwise a second visit to
  // the scene would append to the old entries.
  Modules::listIconBonus.clear();
  // An unknown picture still adds a null entry, which keeps every later icon at the index of its
  // kind.
  for (const std::string& name : listIconBonus) Modules::listIconBonus.push_back(NamedIcon(name));
  Modules::listMissions.clear();
  // The longer list sets the count and the gaps become null: with 3 icons and 2 models there are 3
  // entries, the last with an icon and no model.
  const size_t kinds = std::max(listIconMissions.size(), listModelMissions.size());
  for (size_t i = 0; i < kinds; ++i) {
    platform::render::Sprite* icon = i < listIconMissions.size() ? NamedIcon(listIconMissions[i]) : nullptr;
    platform::engine::Object* model = i < listModelMissions.size() ? listModelMissions[i] : nullptr;
    Modules::listMissions.emplace_back(icon, model);
  }
  Modules::listChallenge.clear();
  for (platform::engine::Object* letter : listModelChallenge) {
    // Empty slots are skipped, so positions here can differ from those in listModelChallenge; the
    // object's name serves as the letter.
    if (letter) Modules::listChallenge.emplace_back(letter->Name(), letter);
  }
}

void ListResourcesGame::MakeClips() {
  // A filled list means an earlier scene already made the clips; the pointers in Modules are still
  // valid, so nothing is reassigned.
  if (!clips.empty()) return;
  auto keep = [](std::shared_ptr<const platform::audio::AudioClip> clip) {
    // This stored copy owns the clip after the lambda returns; without it the plain pointer handed
    // back could dangle.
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
  keep(assets::GameSounds::TrainHorn());  // named by the oncoming trains
  // Several events share one clip, so changing a sound affects all of them: power, for instance,
  // serves opening a box, the rocket, the cable and the rebirth.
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
  // Heroes are numbered from 1 and the upper bound is included, so kHeroVoices is both the last
  // number and the count.
  for (int hero = 1; hero <= assets::GameSounds::kHeroVoices; ++hero) voices.push_back(assets::GameSounds::HeroVoice(hero));
}

void ListResourcesGame::Start() {
  // Must come before the loops below, which read the lists it fills.
  MakeClips();
  // Scene data names sounds (the pickup effects, the trains' horn, the character page's voices), so the
  // engine's sound system knows every clip by its name.
  auto& sounds = GetObject().GetEngine().GetSystem<platform::audio::AudioSystem>();
  // Done on every start, even when MakeClips had nothing to do, because the sound system belongs
  // to the engine and the lists to the process.
  for (const auto& clip : clips) sounds.AddClip(clip);
  for (const auto& voice : voices) sounds.AddClip(voice);
  Modules::audioSource = audioSource;
  meta::LanguageText::Set(textWaitAMoment, meta::AllLanguages::menuWaitMoment, false);
  platform::engine::Time::SetTargetFrameRate(60);
}
}  // namespace core
