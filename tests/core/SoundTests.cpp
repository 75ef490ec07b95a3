/*
 * Plays one clip through Modules on a pool of three players and checks which player sounds, at
 * what pitch and for how long. The pool is the global Modules::audioSource, filled before each
 * test with components that belong to the test's own engine. Engine time moves only through Wait,
 * and the coin tests rest on it, since the gap since the last coin sound decides whether the next
 * is skipped, raised or started over.
 */
#include "core/Modules.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

namespace core::test {
namespace {

class SoundTest : public GameFixture {
 protected:
  void SetUp() override {
    clip = std::make_shared<platform::audio::AudioClip>("coin", std::vector<float>(44100, 0.5f));
    platform::engine::Object* players = e.CreateObject("Audio");
    for (int i = 0; i < 3; ++i) {
      auto* source = players->AddComponent<platform::audio::AudioSource>();
      // The players must stay silent until Modules uses them, or Playing() would count them too.
      source->playOnAwake = false;
      Modules::audioSource.push_back(source);
    }
    Modules::volumeAction = 1;
    Modules::oldTime = 0;
    Modules::oldTimePlayCoin = -1;
  }
  // The global list outlives the engine that owns the players, so it is emptied before they go.
  void TearDown() override { Modules::audioSource.clear(); }
  void Wait(float seconds) {
    // The added half rounds to the nearest frame; plain truncation could lose one when the float
    // product falls just below a whole number.
    const int frames = static_cast<int>(seconds * 100 + 0.5f);
    for (int i = 0; i < frames; ++i) e.Frame(0.01);
  }
  int Playing() const {
    int n = 0;
    for (auto* s : Modules::audioSource) n += s->IsPlaying();
    return n;
  }

  platform::engine::Engine e;
  std::shared_ptr<platform::audio::AudioClip> clip;
};

TEST_F(SoundTest, CoinSoundsRiseInPitchAndStartOverAfterAPause) {
  Wait(1);
  Modules::PlayAudioClipFree(clip.get(), true);
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.75f);
  // Each coin adds 0.04 to 0.75 until 0.95, where the pitch stays. The 0.2 s between them is long
  // enough not to be skipped and short enough not to start over.
  const float expected[] = {0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f};
  for (float pitch : expected) {
    Wait(0.2f);
    Modules::PlayAudioClipFree(clip.get(), true);
    EXPECT_NEAR(Modules::pitchCoin, pitch, 1e-5);
  }
  Wait(0.6f);
  Modules::PlayAudioClipFree(clip.get(), true);
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.75f) << "a gap of half a second starts the ladder again";
}

TEST_F(SoundTest, ACoinSoundRightAfterAnotherIsSkipped) {
  Wait(1);
  Modules::PlayAudioClipFree(clip.get(), true);
  Wait(0.05f);
  Modules::PlayAudioClipFree(clip.get(), true);
  EXPECT_EQ(Playing(), 1);
  EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.75f);
}

TEST_F(SoundTest, AFullPoolCutsOffTheFirstPlayerAndEffectsOffPlayNothing) {
  Modules::PlayAudioClipFree(clip.get(), false);
  Modules::PlayAudioClipFree(clip.get(), false);
  Modules::PlayAudioClipFree(clip.get(), false);
  EXPECT_EQ(Playing(), 3);
  // Moves the first player well into the clip, so that a restart shows as a smaller time.
  Wait(0.5f);
  const float before = Modules::audioSource[0]->Time();
  Modules::PlayAudioClipFree(clip.get(), false);
  EXPECT_LT(Modules::audioSource[0]->Time(), before) << "the first player starts over";
  EXPECT_FLOAT_EQ(Modules::audioSource[0]->pitch, 1.0f);
  for (auto* s : Modules::audioSource) s->Stop();
  Modules::volumeAction = 0;
  Modules::PlayAudioClipFree(clip.get(), false);
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundTest, MusicLoopsOnItsObjectAtTheMusicVolume) {
  platform::engine::Object* page = e.CreateObject("Page");
  // Music at volume 0 still plays, only silently, whereas effects switched off start no player at
  // all.
  Modules::volumeBackground = 0;
  Modules::PlayAudioClipLoop(clip.get(), page);
  auto* music = page->GetComponent<platform::audio::AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0);
  Wait(1.5f);
  EXPECT_TRUE(music->IsPlaying()) << "past the clip's length";
  Modules::volumeBackground = 1;
}

}  // namespace
}  // namespace core::test
