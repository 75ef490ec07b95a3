/*
 * Generates each built-in sound and checks its name, length, peak and loudness, then whether the
 * looping ones join up and whether synthesis is repeatable. One table feeds the general checks,
 * and its loop flag decides which clips get the seam test. Samples are inspected directly, and the
 * clips are also played through a SoftwareMixer to show that they are heard.
 */
#include "platform/audio/SoftwareMixer.h"
#include "platform/audio/SynthClips.h"

#include "AudioTestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace platform {
namespace {

struct Sound {
  // Also the name that the generated clip must carry.
  const char* name;
  AudioClipPtr (*make)();
  bool loops;
};

constexpr Sound kSounds[] = {
    {"CoinDing", &SynthClips::CoinDing, false},         {"JumpWhoosh", &SynthClips::JumpWhoosh, false},
    {"Roll", &SynthClips::Roll, false},                 {"LandThud", &SynthClips::LandThud, false},
    {"Crash", &SynthClips::Crash, false},               {"Stumble", &SynthClips::Stumble, false},
    {"PowerUp", &SynthClips::PowerUp, false},           {"ButtonClick", &SynthClips::ButtonClick, false},
    {"CountdownBeep", &SynthClips::CountdownBeep, false}, {"PoliceSiren", &SynthClips::PoliceSiren, true},
    {"MusicLoop", &SynthClips::MusicLoop, true},
};

TEST(SynthClips, EverySoundIsAudibleFiniteAndWithinFullScale) {
  std::set<std::string> names;
  for (const Sound& sound : kSounds) {
    const AudioClipPtr clip = sound.make();
    ASSERT_TRUE(clip) << sound.name;
    EXPECT_EQ(clip->Name(), sound.name);
    names.insert(clip->Name());
    EXPECT_GE(clip->LengthSeconds(), 0.04f) << sound.name;
    EXPECT_LE(clip->LengthSeconds(), 10.0f) << sound.name;
    float peak = 0;
    for (float s : clip->Samples()) {
      ASSERT_TRUE(std::isfinite(s)) << sound.name;
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, 1.0f) << sound.name;
    EXPECT_GT(peak, 0.5f) << sound.name;

    SoftwareMixer mixer(1);
    mixer.Play(0, clip, 1, 1, sound.loops);
    // Renders no more than the clip's own length, so trailing silence can't pull a short sound's
    // loudness down.
    const auto out = test::RenderSeconds(mixer, std::min(clip->LengthSeconds(), 0.5f));
    EXPECT_GT(test::Rms(out), 0.02) << sound.name;
  }
  // A set drops duplicates, so equal sizes mean that no two sounds share a name.
  EXPECT_EQ(names.size(), std::size(kSounds));
}

TEST(SynthClips, LoopingSoundsMeetThemselvesWithoutAClick) {
  for (const Sound& sound : kSounds) {
    if (!sound.loops) continue;
    const AudioClipPtr clip = sound.make();
    const auto& samples = clip->Samples();
    // A loop puts the last sample right before the first. With both within 0.05 of zero, the step
    // between them stays under 0.1.
    EXPECT_LT(std::abs(samples.front()), 0.05f) << sound.name;
    EXPECT_LT(std::abs(samples.back()), 0.05f) << sound.name;
  }
  // At 120 beats a minute a beat lasts 0.5 s, so 8 s hold 16 beats, four to a bar.
  EXPECT_NEAR(SynthClips::MusicLoop()->LengthSeconds(), 8.0f, 1e-3f);  // four bars at 120 beats a minute
}

TEST(SynthClips, LoopedMusicKeepsPlayingPastItsLength) {
  SoftwareMixer mixer(1);
  mixer.Play(0, SynthClips::MusicLoop(), 1, 1, true);
  const auto out = test::RenderSeconds(mixer, 9.0);
  EXPECT_TRUE(mixer.IsPlaying(0));
  EXPECT_GT(test::Rms(out, out.size() - 2 * 22050), 0.02);  // the last half second, past the 8 s clip
}

TEST(SynthClips, SoundsAreTheSameEveryTime) {
  // Two separate calls are compared sample by sample, so anything random in the synthesis has to
  // repeat itself.
  EXPECT_EQ(SynthClips::Crash()->Samples(), SynthClips::Crash()->Samples());
  EXPECT_NE(SynthClips::Crash()->Samples(), SynthClips::Roll()->Samples());
}

}  // namespace
}  // namespace platform
