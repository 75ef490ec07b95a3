/*
 * Opens the SDL output with its dummy and disk drivers, so that the real callback path runs
 * without sound hardware. SDL pulls samples on its own thread, so the tests wait for a frame count
 * or a voice state instead of assuming a time. Each test picks its driver through the environment
 * before it makes the output, because the setting stays in the process after a test ends.
 */
#include "platform/audio/SdlAudioOutput.h"
#include "platform/audio/SilentMixer.h"

#include "AudioTestClips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace platform::audio::test {
namespace {

// Waits, on a deadline, for the audio thread to get somewhere.
template <typename Condition>
bool WaitFor(Condition condition, int maxMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(SdlAudioOutput, DeviceCallbackDrivesTheVoices) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioOutput output(4);
  if (!output.Open()) GTEST_SKIP() << "no SDL audio device, even the dummy one";
  output.Play(0, test::SineClip(441, 30), 1, 1, true);
  output.Play(1, test::SineClip(441, 0.05f), 1, 1, false);
  // The device may have pulled a while before the voices started (a busy machine): count from here.
  const auto start = output.FramesPlayed();
  // 4410 frames are 0.1 s, twice the length of the short clip on voice 1.
  ASSERT_TRUE(WaitFor([&] { return output.FramesPlayed() > start + 4410; }));
  EXPECT_TRUE(output.IsPlaying(0));
  EXPECT_GT(output.VoiceTime(0), 0.0);
  EXPECT_TRUE(WaitFor([&] { return !output.IsPlaying(1); }));
  EXPECT_EQ(output.FindFreeVoice(), 1);
  output.Stop(0);
  EXPECT_FALSE(output.IsPlaying(0));
}

TEST(SdlAudioOutput, DeviceReceivesTheMixedSamples) {
  char path[] = "/tmp/plovantix-audio-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed; SDL opens the file itself.
  close(fd);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path, 1);
  {
    // The output has its own block so that it is destroyed before the file is read back.
    SdlAudioOutput output(2);
    if (!output.Open()) {
      std::remove(path);
      GTEST_SKIP() << "SDL's disk audio driver is not available";
    }
    output.SetMasterVolume(0.5f);
    output.Play(0, test::LevelClip(0.5f, 30), 1, 1, false);
    ASSERT_TRUE(WaitFor([&] { return output.FramesPlayed() > 8192; }));
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<float> samples;
  // Reads the file as raw floats, the format in which the mixed samples are expected to arrive.
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  std::remove(path);
  // The device starts before the clip does: silence first, then the level clip at half master volume.
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == 0.0f) ++first;
  ASSERT_GT(samples.size(), first + 1000);
  for (std::size_t i = first; i < first + 1000; ++i) ASSERT_FLOAT_EQ(samples[i], 0.25f) << i;
}

TEST(SdlAudioOutput, NoDeviceFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioOutput output(2);
  EXPECT_FALSE(output.Open());
  EXPECT_FALSE(output.IsOpen());
  // The same missing driver must still yield a usable mixer here, with the number of voices asked
  // for.
  auto mixer = SdlAudioOutput::OpenOrSilent(3);
  ASSERT_TRUE(mixer);
  EXPECT_NE(dynamic_cast<SilentMixer*>(mixer.get()), nullptr);
  EXPECT_EQ(mixer->VoiceCount(), 3);
}

}  // namespace
}  // namespace platform::audio::test
