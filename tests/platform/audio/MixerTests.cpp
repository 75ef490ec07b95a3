/*
 * Checks the software mixer by the samples it renders, and the silent mixer by comparing its voice
 * timing with the software one. Each test plays clips on numbered voices, renders a known stretch
 * of time and compares levels, zero crossings or voice positions with values worked out by hand.
 * Voices move on only when a test calls Render or, for the silent mixer, Advance, so results don't
 * depend on the machine's speed. The last test checks that neither way of moving on allocates
 * memory.
 */
#include "platform/audio/SilentMixer.h"
#include "platform/audio/SoftwareMixer.h"

#include "AudioTestClips.h"
#include "tests/platform/testing/AllocationCounter.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace platform::audio::test {
namespace {

using test::LevelClip;
using test::RenderSeconds;
using test::Rms;
using test::SineClip;

// Renders in 10 ms blocks until the voice stops; the time it stopped, or -1.
double SecondsUntilEnd(Mixer& mixer, int voice, double maxSeconds) {
  constexpr int kBlock = kAudioSampleRate / 100;
  std::vector<float> block(2 * kBlock);
  for (double t = 0; t < maxSeconds; t += 0.01) {
    // Asked before each block, so an end is noticed up to one 10 ms block late. That is why
    // callers allow 0.011 s.
    if (!mixer.IsPlaying(voice)) return t;
    mixer.Render(block.data(), kBlock);
  }
  return -1;
}

TEST(SoftwareMixer, PitchScalesBothFrequencyAndDuration) {
  const auto clip = SineClip(441, 1.0f);  // 100 samples per period
  for (float pitch : {0.5f, 1.0f, 2.0f}) {
    SoftwareMixer mixer(2);
    mixer.Play(0, clip, 1, pitch, false);
    const auto first = RenderSeconds(mixer, 0.2);
    // A sine crosses zero twice per period, so 0.2 s of 441 Hz gives about 176 crossings at pitch
    // 1 and 353 at pitch 2. The margin of 3 covers the cut-off ends.
    EXPECT_NEAR(test::ZeroCrossingsLeft(first), 2 * 441 * pitch * 0.2, 3) << "pitch " << pitch;

    // A fresh mixer, because the first has already played 0.2 s of the clip.
    SoftwareMixer timing(1);
    timing.Play(0, clip, 1, pitch, false);
    EXPECT_NEAR(SecondsUntilEnd(timing, 0, 5), 1.0 / pitch, 0.011) << "pitch " << pitch;
  }
}

TEST(SoftwareMixer, LoopingMusicKeepsSoundingPastItsLength) {
  const auto clip = SineClip(220, 0.5f);
  SoftwareMixer mixer(1);
  mixer.Play(0, clip, 1, 1, true);
  // Three full lengths of 0.5 s and a half: the voice must stand 0.25 s into its fourth pass.
  const auto out = RenderSeconds(mixer, 1.75);
  EXPECT_TRUE(mixer.IsPlaying(0));
  EXPECT_GT(Rms(out, out.size() - 2 * 4410), 0.3);  // the last 0.1 s, three lengths in
  EXPECT_NEAR(mixer.VoiceTime(0), 0.25, 0.001);

  SoftwareMixer once(1);
  once.Play(0, clip, 1, 1, false);
  const auto after = RenderSeconds(once, 1.75);
  EXPECT_FALSE(once.IsPlaying(0));
  // The clip ends after 22050 frames; measuring starts 50 frames later, where the output must be
  // exactly zero.
  EXPECT_EQ(Rms(after, 2 * 22100), 0.0);
}

TEST(SoftwareMixer, SilenceCases) {
  const auto clip = SineClip(441, 1.0f);
  struct Case {
    const char* name;
    int voices;
    float volume;
    float master;
    bool play;
    bool stop;
  };
  const Case cases[] = {
      {"no voices", 0, 1, 1, true, false},     {"nothing playing", 4, 1, 1, false, false},
      {"voice volume 0", 4, 0, 1, true, false}, {"master volume 0", 4, 1, 0, true, false},
      {"stopped", 4, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SoftwareMixer mixer(c.voices);
    mixer.SetMasterVolume(c.master);
    // Optional, so that an error is expected only in the case without voices. It lives until the
    // end of the iteration and so covers the calls below.
    std::optional<platform::test::ExpectErrors> noVoice;
    if (c.voices == 0) noVoice.emplace("IsValidVoice");  // a mixer without voices refuses the one it is given
    if (c.play) mixer.Play(0, clip, c.volume, 1, false);
    if (c.stop) mixer.Stop(0);
    EXPECT_EQ(Rms(RenderSeconds(mixer, 0.1)), 0.0) << c.name;
  }
  SoftwareMixer quiet(1);
  quiet.Play(0, clip, 0, 2, false);
  EXPECT_NEAR(SecondsUntilEnd(quiet, 0, 5), 0.5, 0.011);  // an inaudible voice still ends on time
}

TEST(SoftwareMixer, VolumesScaleAndVoicesAdd) {
  SoftwareMixer mixer(3);
  mixer.Play(0, LevelClip(0.5f, 1), 0.5f, 1, false);
  mixer.Play(1, LevelClip(0.25f, 1), 1, 1, false);
  mixer.SetMasterVolume(0.5f);
  auto out = RenderSeconds(mixer, 0.01);
  // (0.5 * 0.5 + 0.25 * 1) * 0.5 master = 0.25, the same in both channels.
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  mixer.SetVoiceVolume(1, 0);
  out = RenderSeconds(mixer, 0.01);
  // With voice 1 at zero, 0.5 * 0.5 * 0.5 = 0.125 is left. Any index would do, as the level is
  // constant.
  EXPECT_FLOAT_EQ(out[10], 0.125f);
}

TEST(SoftwareMixer, LoudSumIsClippedToFullScale) {
  SoftwareMixer mixer(8);
  for (int v = 0; v < 8; ++v) mixer.Play(v, LevelClip(0.9f, 1), 1, 1, false);
  // Eight voices of 0.9 add up to 7.2, so each sample must sit exactly at the limit instead of
  // wrapping or overshooting.
  for (float s : RenderSeconds(mixer, 0.05)) ASSERT_EQ(s, 1.0f);
}

TEST(SoftwareMixer, FullPoolCutsOffTheVoiceTheCallerPicks) {
  SoftwareMixer mixer(4);
  for (int v = 0; v < 4; ++v) mixer.Play(v, LevelClip(0.1f, 5), 1, 1, false);
  RenderSeconds(mixer, 0.5);
  ASSERT_EQ(mixer.FindFreeVoice(), -1);
  // The effect pool's rule: with every voice busy, the first one is cut off.
  mixer.Play(0, LevelClip(0.2f, 5), 1, 1, false);
  // Playing on a busy voice starts that voice from the beginning and leaves the others where they
  // were.
  EXPECT_NEAR(mixer.VoiceTime(0), 0.0, 1e-9);
  EXPECT_NEAR(mixer.VoiceTime(1), 0.5, 1e-6);
  const auto out = RenderSeconds(mixer, 0.01);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // 0.2 + three voices of 0.1
  mixer.Stop(2);
  EXPECT_EQ(mixer.FindFreeVoice(), 2);
}

TEST(SoftwareMixer, BadCallsAreIgnoredSafely) {
  SoftwareMixer mixer(2);
  // The text is a pattern, hence the escaped brackets. The 2 matches the two Play calls with
  // voices 5 and -1.
  platform::test::ExpectErrors badVoice("check failed: IsValidVoice\\(voice\\)", 2);
  mixer.Play(5, SineClip(441, 1), 1, 1, false);
  mixer.Play(-1, SineClip(441, 1), 1, 1, false);
  mixer.Play(0, nullptr, 1, 1, false);
  // Asks for a loop on purpose: a clip without samples has no length to wrap around, so it must
  // not start at all.
  mixer.Play(1, std::make_shared<AudioClip>("empty", std::vector<float>{}), 1, 1, true);
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_FALSE(mixer.IsPlaying(7));
  mixer.Play(0, SineClip(441, 1), std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), false);
  EXPECT_EQ(Rms(RenderSeconds(mixer, 0.1)), 0.0);  // a volume that is not a number is silence
  EXPECT_NEAR(mixer.VoiceTime(0), 0.1, 0.001);      // and such a pitch plays at normal speed
  // There is no buffer to write to, so passing means returning without touching one, for a
  // negative frame count as well.
  mixer.Render(nullptr, 100);
  mixer.Render(nullptr, -1);
}

TEST(SilentMixer, VoicesEndAndLoopLikeTheAudibleMixer) {
  struct Case {
    float seconds;
    float pitch;
    bool loop;
  };
  // The last case ends exactly on a frame boundary: 0.05 s is 2205 samples, and one 60 Hz frame of
  // 735 output frames at pitch 3 uses up 2205. Both mixers must agree even there.
  const Case cases[] = {{1, 1, false}, {1, 2, false}, {0.3f, 0.5f, false}, {0.4f, 1.5f, true}, {0.05f, 3, false}};
  for (const Case& c : cases) {
    const auto clip = SineClip(441, c.seconds);
    SoftwareMixer audible(1);
    SilentMixer silent(1);
    audible.Play(0, clip, 1, c.pitch, c.loop);
    silent.Play(0, clip, 1, c.pitch, c.loop);
    for (int frame = 0; frame < 100; ++frame) {  // 100 frames of a 60 Hz frame loop
      RenderSeconds(audible, 1.0 / 60);
      silent.Advance(1.0 / 60);
      ASSERT_EQ(silent.IsPlaying(0), audible.IsPlaying(0)) << "frame " << frame << " pitch " << c.pitch;
      // Positions are compared only while the voice plays; for an ended voice just the end itself
      // has to match.
      if (audible.IsPlaying(0)) {
        ASSERT_NEAR(silent.VoiceTime(0), audible.VoiceTime(0), 1e-4);
      }
    }
  }
  SilentMixer silent(1);
  silent.Play(0, LevelClip(0.5f, 1), 1, 1, false);
  const auto out = RenderSeconds(silent, 0.25);
  EXPECT_EQ(Rms(out), 0.0);
  EXPECT_NEAR(silent.VoiceTime(0), 0.25, 1e-6);  // Render moves it on too
}

TEST(Mixers, RenderingAndAdvancingAllocateNothing) {
  const auto music = SineClip(220, 0.5f);
  SoftwareMixer audible(16);
  SilentMixer silent(16);
  for (int v = 0; v < 16; ++v) {
    // Pitches run from 0.5 to 2, and only even voices loop. The odd ones end within the first
    // second of about 4.6 s rendered, so ending a voice is covered by the count too.
    audible.Play(v, music, 0.5f, 0.5f + 0.1f * static_cast<float>(v), v % 2 == 0);
    silent.Play(v, music, 0.5f, 0.5f + 0.1f * static_cast<float>(v), v % 2 == 0);
  }
  std::vector<float> block(2 * 1024);
  // Created after the clip, the mixers and the buffer, so only rendering and advancing are
  // counted.
  platform::test::AllocationCounter counter;
  for (int i = 0; i < 200; ++i) {
    audible.Render(block.data(), 1024);
    silent.Render(block.data(), 1024);
    silent.Advance(1.0 / 60);
  }
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace platform::audio::test
