// The characters and boards as the game loads them: the loading scene's catalogue handed to the
// state record, checked entry by entry for what the character page, the run and the result pages
// take from it (ids, prices, descriptions in every language, models, clips, voices), every
// power-up model worn by every body where that body has room for it, and every sound the scenes
// name known to the sound system.

#include "app/GameSession.h"
#include "assets/GameSounds.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/SkisController.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "online/PageConstructHero.h"
#include "platform/audio/AudioSource.h"
#include "runner/BarrierController.h"
#include "runner/DestroyParticle.h"
#include "runner/HeroController.h"
#include "runner/PlayParticle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace app::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The English name of a description ("Name: Blue Comet\n..." gives "Blue Comet").
std::string EnglishName(const meta::AllLanguages::TextList& description) {
  const std::string& english = description.at(0);
  const size_t start = english.find(": ") + 2, end = english.find('\n');
  return english.substr(start, end - start);
}

// Every mesh drawn by `object` and its children.
void CollectMeshes(const platform::engine::Object& object, std::vector<std::string>& out) {
  if (const auto* r = object.GetComponent<platform::render::MeshRenderer>()) out.push_back(r->GetMesh() ? r->GetMesh()->name : "");
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectMeshes(*object.Child(i), out);
}

// The game started on a fresh profile and brought to its main menu, once for the whole suite.
class Catalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::filesystem::temp_directory_path() / ("plovantix-catalogue-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    app::Options options;
    options.headless = true;
    options.profile = folder.string();
    options.deviceId = "4f3a9c0d2e";
    options.todayYear = 2026, options.todayMonth = 12, options.todayDay = 22;
    session = new app::GameSession();
    std::string error;
    started = session->Start(options, &error);
    if (!started) return;
    platform::engine::Engine& e = session->GetEngine();
    for (int i = 0; i < 60 * 20 && e.ActiveSceneName() != "MainGame"; ++i) e.Frame(kFrame);
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
  }
  static void TearDownTestSuite() {
    delete session;
    session = nullptr;
    std::filesystem::remove_all(folder);
  }
  void SetUp() override {
    ASSERT_TRUE(started);
    ASSERT_EQ(session->GetEngine().ActiveSceneName(), "MainGame");
  }

  static platform::engine::Engine& Engine() { return session->GetEngine(); }
  static std::vector<runner::HeroController*> Heroes() {
    std::vector<runner::HeroController*> out;
    for (platform::engine::Object* t : core::Modules::listHeroUse) out.push_back(t ? t->GetComponent<runner::HeroController>() : nullptr);
    return out;
  }
  static std::vector<meta::SkisController*> Boards() {
    std::vector<meta::SkisController*> out;
    for (platform::engine::Object* t : core::Modules::listSkisUse) out.push_back(t ? t->GetComponent<meta::SkisController>() : nullptr);
    return out;
  }

  static inline app::GameSession* session = nullptr;
  static inline bool started = false;
  static inline std::filesystem::path folder;
};

// A catalogue entry's identity: its id, price and description index.
struct Entry {
  std::string id;
  float cost;
  int note;
};

// Ids unique, the first entry the owned default (free, "001"), every other one priced, every
// description index in range and used once, every description written in all eleven languages.
void CheckEntries(const std::vector<Entry>& entries, const meta::AllLanguages::TextListList& descriptions, size_t expected) {
  ASSERT_EQ(entries.size(), expected);
  ASSERT_EQ(descriptions.size(), expected);
  std::set<std::string> ids;
  std::set<int> notes;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    SCOPED_TRACE(e.id);
    EXPECT_TRUE(ids.insert(e.id).second) << "the id is taken";
    if (i == 0) {
      EXPECT_EQ(e.id, "001") << "the first entry is the one every profile owns";
      EXPECT_EQ(e.cost, 0);
    } else {
      EXPECT_GT(e.cost, 0) << "an entry for sale has a price";
    }
    ASSERT_GE(e.note, 0);
    ASSERT_LT(static_cast<size_t>(e.note), descriptions.size());
    EXPECT_TRUE(notes.insert(e.note).second) << "two entries share a description";
    ASSERT_EQ(descriptions[static_cast<size_t>(e.note)].size(), 11u);
    for (const std::string& text : descriptions[static_cast<size_t>(e.note)]) EXPECT_FALSE(text.empty());
  }
}

TEST_F(Catalogue, EveryCharacterAndBoardHasAnIdAPriceAndADescriptionInElevenLanguages) {
  std::vector<Entry> heroes, boards;
  for (const runner::HeroController* h : Heroes()) {
    ASSERT_NE(h, nullptr) << "a character without its runner";
    heroes.push_back({h->idHero, static_cast<float>(h->costHero), h->noteHero});
  }
  for (const meta::SkisController* s : Boards()) {
    ASSERT_NE(s, nullptr) << "a board without its board component";
    boards.push_back({s->idSkis, s->costSkis, s->noteSkis});
  }
  CheckEntries(heroes, meta::AllLanguages::heroInfoHero, 7);
  CheckEntries(boards, meta::AllLanguages::heroInfoHoverboard, 10);
}

TEST_F(Catalogue, EveryCharacterHasItsOwnModelAStunnedModelItsClipsAndItsOwnVoice) {
  std::set<std::string> looks;
  std::set<std::string> codes;
  std::vector<std::vector<float>> voices;
  const platform::engine::ClassInfo& info = runner::HeroController::StaticClass();
  auto& sounds = Engine().GetSystem<platform::audio::AudioSystem>();
  for (size_t i = 0; i < core::Modules::listHeroUse.size(); ++i) {
    const platform::engine::Object& hero = *core::Modules::listHeroUse[i];
    const runner::HeroController& h = *hero.GetComponent<runner::HeroController>();
    SCOPED_TRACE(hero.Name());
    codes.insert(h.codeBody);
    // Its own meshes, all of them known to the library.
    std::vector<std::string> meshes;
    CollectMeshes(hero, meshes);
    ASSERT_GE(meshes.size(), 6u) << "torso, head, two arms, two legs";
    std::string look;
    for (const std::string& m : meshes) {
      EXPECT_NE(platform::render::MeshLibrary::Shared().Find(m), nullptr) << m;
      look += m + ";";
    }
    EXPECT_TRUE(looks.insert(look).second) << "the same meshes as another character";
    // Every clip the runner names is one of its animation's clips; the menus' riding clip too. A
    // template sleeps, so a copy shows the clips it wakes with.
    platform::engine::Object* awake = Engine().Instantiate(hero);
    awake->GetComponent<runner::HeroController>()->SetupShowMenu(2);
    const auto* animation = awake->GetComponent<platform::animation::Animation>();
    ASSERT_NE(animation, nullptr);
    for (const platform::engine::FieldInfo& field : info.Fields()) {
      if (field.isReference || field.name.rfind("ani", 0) != 0) continue;
      const platform::data::Json value = field.get(&h);
      std::vector<std::string> clips;
      if (value.is_string()) clips.push_back(value.get<std::string>());
      if (value.is_array()) {
        for (const auto& c : value) clips.push_back(c.get<std::string>());
      }
      for (const std::string& clip : clips) {
        if (!clip.empty()) {
          EXPECT_NE(animation->State(clip), nullptr) << field.name << " names " << clip;
        }
      }
    }
    EXPECT_NE(animation->State("RideMenu"), nullptr) << "the board preview's riding clip";
    // The result pages show it stunned after a run.
    ASSERT_NE(h.modelIdelStun, nullptr);
    platform::engine::Object* stunned = Engine().Instantiate(*h.modelIdelStun);
    const auto* stun = stunned->GetComponent<platform::animation::Animation>();
    ASSERT_NE(stun, nullptr);
    EXPECT_NE(stun->State("IdleStun"), nullptr);
    Engine().Destroy(awake);
    Engine().Destroy(stunned);
    std::vector<std::string> stunMeshes;
    CollectMeshes(*h.modelIdelStun, stunMeshes);
    EXPECT_EQ(std::set<std::string>(stunMeshes.begin(), stunMeshes.end()), std::set<std::string>(meshes.begin(), meshes.end()))
        << "the stunned model is the same character";
    // A voice of its own, known to the sound system by name for the character page's list.
    const auto voice = sounds.FindClip(assets::GameSounds::HeroVoiceName(static_cast<int>(i) + 1));
    ASSERT_NE(voice, nullptr);
    EXPECT_GT(voice->LengthSeconds(), 0.2f);
    for (const auto& other : voices) EXPECT_NE(other, voice->Samples()) << "the same voice as another character";
    voices.push_back(voice->Samples());
  }
  EXPECT_EQ(codes.size(), core::Modules::listHeroUse.size()) << "each character's body has its own attachment points";
  Engine().Frame(kFrame);
}

TEST_F(Catalogue, EveryBoardHasItsOwnModel) {
  std::set<std::string> looks;
  for (platform::engine::Object* board : core::Modules::listSkisUse) {
    SCOPED_TRACE(board->Name());
    std::vector<std::string> meshes;
    CollectMeshes(*board, meshes);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_NE(platform::render::MeshLibrary::Shared().Find(meshes[0]), nullptr) << meshes[0];
    EXPECT_TRUE(looks.insert(meshes[0]).second) << "the same model as another board";
  }
}

// Every power-up model and every board is worn by every character, on the bone its placement
// names, where the body leaves room for it: the jetpack behind the back (clear of a backpack), the
// magnet held beside the torso, the sneakers at the feet, the hoverbike and the board under them.
TEST_F(Catalogue, EveryPowerUpModelAndBoardSitsOnEveryBody) {
  struct Worn {
    const char* name;
    platform::engine::Object* model;
  };
  std::vector<Worn> worn = {{"ShoeLeft", core::Modules::itemShoeLeft}, {"ShoeRight", core::Modules::itemShoeRight},
                            {"Magnet", core::Modules::itemMagnet},     {"Rocket", core::Modules::itemRocket},
                            {"Cable", core::Modules::itemCable}};
  for (platform::engine::Object* board : core::Modules::listSkisUse) worn.push_back({"Skis", board});
  platform::engine::Engine& e = Engine();
  for (platform::engine::Object* hero : core::Modules::listHeroUse) {
    const std::string code = hero->GetComponent<runner::HeroController>()->codeBody;
    SCOPED_TRACE(hero->Name() + " (" + code + ")");
    platform::engine::Object* copy = e.Instantiate(*hero);
    copy->GetComponent<runner::HeroController>()->SetupShowMenu(2);
    platform::engine::Object* torso = core::Modules::GetChildObject(copy, "Torso");
    ASSERT_NE(torso, nullptr);
    platform::engine::Vector3 torsoMin, torsoMax;
    const auto* torsoRenderer = torso->GetComponent<platform::render::MeshRenderer>();
    ASSERT_NE(torsoRenderer, nullptr);
    const auto& torsoMesh = torsoRenderer->GetMesh();
    ASSERT_NE(torsoMesh, nullptr);
    torsoMesh->GetBounds(torsoMin, torsoMax);
    for (const Worn& w : worn) {
      SCOPED_TRACE(w.model ? w.model->Name() : std::string(w.name));
      ASSERT_NE(w.model, nullptr);
      platform::engine::Object* item = core::Modules::SetModelUseItem(copy, code, w.model, w.name, true);
      ASSERT_NE(item, nullptr) << "no placement for this body";
      const platform::engine::Vector3 at = item->LocalPosition();
      const std::string bone = item->Parent()->Name();
      if (std::string(w.name) == "Rocket") {
        EXPECT_EQ(bone, "Torso");
        EXPECT_LT(at.z + 0.05f, torsoMin.z) << "the jetpack stands off the back";
      } else if (std::string(w.name) == "Magnet") {
        EXPECT_EQ(bone, "Torso");
        EXPECT_GT(at.x, torsoMax.x) << "the magnet is held beside the torso";
      } else {
        EXPECT_EQ(bone, "Feet");
      }
      core::Modules::RemoveModelUseItem(copy, w.name);
    }
    e.Destroy(copy);
  }
  e.Frame(kFrame);
}

// The two "002" rewards: the share gives a character and the first game over a board; the texts that
// promise them name what the catalogue gives under those ids, in every language.
TEST_F(Catalogue, TheRewardTextsNameTheCharacterAndTheBoardTheyUnlock) {
  const runner::HeroController* hero = nullptr;
  for (const runner::HeroController* h : Heroes()) hero = h->idHero == core::Modules::codeHeroReward ? h : hero;
  const meta::SkisController* board = nullptr;
  for (const meta::SkisController* s : Boards()) board = s->idSkis == core::Modules::codeSkisReward ? s : board;
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(board, nullptr);
  const std::string heroName = EnglishName(meta::AllLanguages::heroInfoHero.at(static_cast<size_t>(hero->noteHero)));
  const std::string boardName = EnglishName(meta::AllLanguages::heroInfoHoverboard.at(static_cast<size_t>(board->noteSkis)));
  for (size_t l = 0; l < 11; ++l) {
    EXPECT_NE(meta::AllLanguages::menuNoteShare.at(l).find("<color=green>" + heroName + "</color>"), std::string::npos) << l;
    EXPECT_NE(meta::AllLanguages::playBonusContent.at(l).find("<color=green>" + boardName + "</color>"), std::string::npos) << l;
  }
}

// Effects, trains and pages name their sounds in data; each name is a clip the game made, and the
// coin pickup's effect is heard on one of the effect players.
TEST_F(Catalogue, EverySoundTheScenesNameIsAClipOfTheSoundSystem) {
  std::map<std::string, std::string> named;  // clip name -> the first object that names it
  const auto note = [&](const std::string& clip, const platform::engine::Object& o) {
    if (!clip.empty()) named.emplace(clip, o.Name());
  };
  runner::PlayParticle* coinEffect = nullptr;
  Engine().ForEachObject([&](platform::engine::Object& o) {
    if (auto* effect = o.GetComponent<runner::PlayParticle>()) {
      note(effect->audioPlay, o);
      if (effect->audioPlay == "CoinDing" && !coinEffect) coinEffect = effect;
    }
    if (const auto* once = o.GetComponent<runner::DestroyParticle>()) {
      note(once->sound, o);
      for (const std::string& clip : once->listSound) note(clip, o);
    }
    if (const auto* barrier = o.GetComponent<runner::BarrierController>()) note(barrier->audioHorn, o);
    if (const auto* page = o.GetComponent<online::PageConstructHero>()) {
      for (const std::string& clip : page->audioHero) note(clip, o);
    }
  });
  for (const char* expected : {"CoinDing", "PowerUp", "TrainHorn", "HeroVoice001"}) {
    EXPECT_TRUE(named.count(expected)) << expected << " is named somewhere";
  }
  const auto& sounds = Engine().GetSystem<platform::audio::AudioSystem>();
  for (const auto& [clip, where] : named) EXPECT_NE(sounds.FindClip(clip), nullptr) << clip << ", named by " << where;

  ASSERT_NE(coinEffect, nullptr);
  coinEffect->Play(true);
  const auto playing = std::find_if(core::Modules::audioSource.begin(), core::Modules::audioSource.end(), [](auto* source) {
    return source && source->IsPlaying() && source->Clip() && source->Clip()->Name() == "CoinDing";
  });
  EXPECT_NE(playing, core::Modules::audioSource.end()) << "the coin's sound plays on an effect player";
  Engine().Frame(kFrame);
}

}  // namespace
}  // namespace app::test
