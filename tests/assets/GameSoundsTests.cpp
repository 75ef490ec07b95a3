/*
 * Makes each of the game's sounds through its GameSounds function and inspects the samples
 * directly, then plays them through a one-voice software mixer to hear that they come out. The
 * table kSounds drives the checks common to the named sounds, and ExpectAudible holds those checks
 * so the character voices can share them. Further tests cover what a single clip cannot show:
 * distinct voices, clean loop ends, playing past the end of a loop, and equal samples from
 * repeated calls.
 */
#include "assets/GameSounds.h"
#include "platform/audio/SoftwareMixer.h"
#include "tests/platform/audio/AudioTestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace assets::test {
namespace {

struct Sound {
  const char* name;
  platform::audio::AudioClipPtr (*make)();
  bool loops;
};

// The name must equal the clip's own Name(), and the loops flag selects the clips whose ends are
// tested for a click.
constexpr Sound kSounds[] = {
    {"CoinDing", &GameSounds::CoinDing, false},         {"JumpWhoosh", &GameSounds::JumpWhoosh, false},
    {"Roll", &GameSounds::Roll, false},                 {"LandThud", &GameSounds::LandThud, false},
    {"Crash", &GameSounds::Crash, false},               {"Stumble", &GameSounds::Stumble, false},
    {"PowerUp", &GameSounds::PowerUp, false},           {"ButtonClick", &GameSounds::ButtonClick, false},
    {"CountdownBeep", &GameSounds::CountdownBeep, false}, {"PoliceSiren", &GameSounds::PoliceSiren, true},
    {"MusicLoop", &GameSounds::MusicLoop, true},         {"TrainHorn", &GameSounds::TrainHorn, false},
};

// A clip of that name, of a sensible length, finite, loud but within full scale, heard through the mixer.
void ExpectAudible(const platform::audio::AudioClipPtr& clip, const std::string& name, bool loops) {
  // ASSERT leaves only this function, so the callers test the clip for null themselves before they
  // use it.
  ASSERT_TRUE(clip) << name;
  EXPECT_EQ(clip->Name(), name);
  EXPECT_GE(clip->LengthSeconds(), 0.04f) << name;
  EXPECT_LE(clip->LengthSeconds(), 10.0f) << name;
  float peak = 0;
  for (float s : clip->Samples()) {
    ASSERT_TRUE(std::isfinite(s)) << name;
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_LE(peak, 1.0f) << name;
  EXPECT_GT(peak, 0.5f) << name;

  platform::audio::SoftwareMixer mixer(1);
  mixer.Play(0, clip, 1, 1, loops);
  // Never longer than the clip, so silence after a short sound does not pull the average level
  // down.
  const auto out = platform::audio::test::RenderSeconds(mixer, std::min(clip->LengthSeconds(), 0.5f));
  EXPECT_GT(platform::audio::test::Rms(out), 0.02) << name;
}

TEST(GameSounds, EverySoundIsAudibleFiniteAndWithinFullScale) {
  std::set<std::string> names;
  for (const Sound& sound : kSounds) {
    const platform::audio::AudioClipPtr clip = sound.make();
    ExpectAudible(clip, sound.name, sound.loops);
    if (clip) names.insert(clip->Name());
  }
  // A set drops duplicates, so a smaller count means that two sounds share a name or that one was
  // not made.
  EXPECT_EQ(names.size(), std::size(kSounds));
}

// One voice per character, each its own: no two share their samples, nor their length to the frame.
TEST(GameSounds, EveryCharacterHasAVoiceOfItsOwn) {
  std::vector<std::vector<float>> heard;
  for (int hero = 1; hero <= GameSounds::kHeroVoices; ++hero) {
    const platform::audio::AudioClipPtr voice = GameSounds::HeroVoice(hero);
    ExpectAudible(voice, GameSounds::HeroVoiceName(hero), false);
    if (!voice) continue;
    EXPECT_LE(voice->LengthSeconds(), 1.0f) << "a short call";
    // Each voice is compared with all those before it, which covers every pair once.
    for (const auto& other : heard) EXPECT_NE(other, voice->Samples()) << hero;
    heard.push_back(voice->Samples());
  }
  EXPECT_EQ(GameSounds::HeroVoiceName(3), "HeroVoice003");
  // Heroes count from 1, so both 0 and the number just past the last one give null.
  EXPECT_EQ(GameSounds::HeroVoice(0), nullptr);
  EXPECT_EQ(GameSounds::HeroVoice(GameSounds::kHeroVoices + 1), nullptr);
}

TEST(GameSounds, LoopingSoundsMeetThemselvesWithoutAClick) {
  for (const Sound& sound : kSounds) {
    if (!sound.loops) continue;
    const platform::audio::AudioClipPtr clip = sound.make();
    const auto& samples = clip->Samples();
    // With both ends under 0.05, the step from the last sample back to the first stays below 0.1.
    EXPECT_LT(std::abs(samples.front()), 0.05f) << sound.name;
    EXPECT_LT(std::abs(samples.back()), 0.05f) << sound.name;
  }
  EXPECT_NEAR(GameSounds::MusicLoop()->LengthSeconds(), 8.0f, 1e-3f);  // four bars at 120 beats a minute
}

TEST(GameSounds, LoopedMusicKeepsPlayingPastItsLength) {
  platform::audio::SoftwareMixer mixer(1);
  mixer.Play(0, GameSounds::MusicLoop(), 1, 1, true);
  // Nine seconds run one second into the second pass of the 8 s clip.
  const auto out = platform::audio::test::RenderSeconds(mixer, 9.0);
  EXPECT_TRUE(mixer.IsPlaying(0));
  EXPECT_GT(platform::audio::test::Rms(out, out.size() - 2 * 22050), 0.02);  // the last half second, past the 8 s clip
}

TEST(GameSounds, SoundsAreTheSameEveryTime) {
  EXPECT_EQ(GameSounds::Crash()->Samples(), GameSounds::Crash()->Samples());
  // Guards the line above: it would also hold if every sound had the same samples.
  EXPECT_NE(GameSounds::Crash()->Samples(), GameSounds::Roll()->Samples());
}

}  // namespace
}  // namespace assets::test
