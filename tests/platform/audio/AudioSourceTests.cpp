/*
 * Runs AudioSource components inside a real engine and checks which sounds play, on which voice
 * and for how long. The fixture hands the AudioSystem a three-voice mixer that makes no sound but
 * records volume and pitch per voice. A typical test makes sources, calls Play, steps the engine
 * in frames of 1/60 s and then asks the source, the system or the mixer what happened. Time moves
 * only through those frames, so durations are frame counts: 30 frames are 0.5 s.
 */
#include "AudioTestClips.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/platform/testing/AllocationCounter.h"
#include "tests/platform/testing/ExpectErrors.h"

#include <gtest/gtest.h>

namespace platform::audio::test {
namespace {

using test::LevelClip;

// A silent mixer that remembers the last volume and pitch each voice was given.
class WatchedMixer : public audio::SilentMixer {
 public:
  // Both lists start at -1, which no test sets, so a voice that was never played can't be mistaken
  // for one at volume 0.
  explicit WatchedMixer(int voices) : SilentMixer(voices), volumes(voices, -1), pitches(voices, -1) {}
  // The voice indexes both lists directly, so it must lie between 0 and voices - 1.
  void Play(int voice, audio::AudioClipPtr clip, float volume, float pitch, bool loop) override {
    SilentMixer::Play(voice, std::move(clip), volume, pitch, loop);
    volumes[voice] = volume;
    pitches[voice] = pitch;
  }
  void SetVoiceVolume(int voice, float volume) override {
    SilentMixer::SetVoiceVolume(voice, volume);
    volumes[voice] = volume;
  }
  void SetVoicePitch(int voice, float pitch) override {
    SilentMixer::SetVoicePitch(voice, pitch);
    pitches[voice] = pitch;
  }
  std::vector<float> volumes, pitches;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto made = std::make_unique<WatchedMixer>(3);
    // The pointer is taken before the move, because `made` is null afterwards. The AudioSystem
    // owns the mixer from then on.
    mixer = made.get();
    e.GetSystem<AudioSystem>().SetMixer(std::move(made));
  }
  // The time scale is static and outlives the engine, so a test that sets it to 0 would leave
  // later tests paused without this reset.
  ~AudioSourceTest() override { engine::Time::SetTimeScale(1); }

  AudioSource* MakeSource(const std::string& name, float seconds, bool loop = false) {
    engine::Object* o = e.CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    // Turned off so that the test itself decides when each sound starts, and with that the order
    // in which voices are taken.
    s->playOnAwake = false;
    s->clip = LevelClip(0.5f, seconds);
    s->loop = loop;
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60.0);
  }

  engine::Engine e;
  // Borrowed from the AudioSystem, so don't read through it once a test has set another mixer.
  WatchedMixer* mixer = nullptr;
};

TEST_F(AudioSourceTest, OneShotPlaysUntilItsClipHasPlayedOut) {
  AudioSource* s = MakeSource("fx", 0.5f);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  Frames(27);  // 0.45 s
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.45f, 0.01f);
  // 32 frames in all are 0.53 s, just past the 0.5 s clip.
  Frames(5);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(e.GetSystem<AudioSystem>().BusyVoices(), 0);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
  AudioSource* s = MakeSource("music", 0.25f, true);
  s->Play();
  // Two seconds are eight lengths of the 0.25 s clip, so only looping can keep it playing.
  Frames(120);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(mixer->FindFreeVoice(), 0);
}

TEST_F(AudioSourceTest, SoundGoesOnWhileTheGameIsPaused) {
  AudioSource* s = MakeSource("fx", 0.5f);
  engine::Time::SetTimeScale(0);
  s->Play();
  // 40 frames are 0.67 s of real time. The clip runs out although scaled time stands still, so
  // voices must advance by unscaled time.
  Frames(40);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PitchSpeedsTheClipUpAndChangesReachTheVoice) {
  AudioSource* s = MakeSource("coin", 0.5f);
  s->pitch = 2;
  s->volume = 0.8f;
  s->Play();
  // Kept now because Voice() turns to -1 for a source that has lost its voice.
  const int v = s->Voice();
  EXPECT_FLOAT_EQ(mixer->pitches[v], 2);
  EXPECT_FLOAT_EQ(mixer->volumes[v], 0.8f);
  s->volume = 0.25f;
  s->mute = true;
  // Writing the fields doesn't call the mixer; the new values reach the voice during the next
  // frame. Mute wins over the volume set beside it, and unmuting below shows that 0.25 was kept.
  Frames(1);
  EXPECT_FLOAT_EQ(mixer->volumes[v], 0);
  s->mute = false;
  Frames(1);
  EXPECT_FLOAT_EQ(mixer->volumes[v], 0.25f);
  Frames(14);  // 16 frames at twice the speed: past the 0.5 s clip
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, AFullPoolCutsOffTheOldestSoundSparingLoops) {
  AudioSource* music = MakeSource("music", 1, true);
  AudioSource* a = MakeSource("a", 1);
  AudioSource* b = MakeSource("b", 1);
  AudioSource* c = MakeSource("c", 1);
  // The loop starts first on purpose: a rule that took simply the oldest voice would cut off the
  // music instead of `a`.
  music->Play();
  a->Play();
  b->Play();
  c->Play();  // three voices: `a` is the oldest sound that is not a loop
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(a->Voice(), -1);
  EXPECT_EQ(e.GetSystem<AudioSystem>().BusyVoices(), 3);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsOnTheSameVoice) {
  AudioSource* s = MakeSource("fx", 1);
  s->Play();
  const int v = s->Voice();
  // Half a second in, so a time below 0.01 after the second Play can only come from a restart.
  Frames(30);
  s->Play();
  EXPECT_EQ(s->Voice(), v);
  EXPECT_LT(s->Time(), 0.01f);
}

TEST_F(AudioSourceTest, DestroyedOrHiddenSourcesFreeTheirVoice) {
  // Five-second loops can't end by themselves within one frame, so a freed voice is due to the
  // destroying or hiding.
  AudioSource* gone = MakeSource("gone", 5, true);
  AudioSource* hidden = MakeSource("hidden", 5, true);
  gone->Play();
  hidden->Play();
  EXPECT_EQ(e.GetSystem<AudioSystem>().BusyVoices(), 2);
  e.Destroy(&gone->GetObject());
  hidden->GetObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(e.GetSystem<AudioSystem>().BusyVoices(), 0);
  EXPECT_FALSE(hidden->IsPlaying());
  hidden->Play();  // a hidden source stays silent
  EXPECT_FALSE(hidden->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenShownAndClipsAreFoundByName) {
  e.GetSystem<AudioSystem>().AddClip(std::make_shared<audio::AudioClip>("audioButton", std::vector<float>(4410, 0.1f)));
  engine::Object* o = e.CreateObject("button");
  // The object is hidden before the component is added, which leaves time to set clipName before
  // the source wakes. No frame runs before the check, so showing the object must start the sound
  // at once.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clipName = "audioButton";
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());

  // Has to exist before Play, since that is where the name is looked up and the error raised.
  platform::test::ExpectErrors missing("audioMissing");
  s->clipName = "audioMissing";
  s->Stop();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(missing.Count(), 1);
}

TEST_F(AudioSourceTest, ANamedClipThatIsMissingIsReportedOnceAndFoundAsNothing) {
  AudioSystem& system = e.GetSystem<AudioSystem>();
  auto bell = std::make_shared<audio::AudioClip>("Bell", std::vector<float>(4410, 0.1f));
  system.AddClip(bell);
  platform::test::ExpectErrors missing("no clip is called 'Gong'");
  // Asking three times for the missing name must still give one report, while the known name keeps
  // returning the same clip.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(system.FindNamedClip("Bell"), bell);
    EXPECT_EQ(system.FindNamedClip("Gong"), nullptr);
  }
  EXPECT_EQ(system.FindNamedClip(""), nullptr) << "no name asks for no sound";
  EXPECT_EQ(missing.Count(), 1);
}

TEST_F(AudioSourceTest, ClipsGivenByPointerAreSharedWhenRegistered) {
  AudioSystem& system = e.GetSystem<AudioSystem>();
  auto registered = std::make_shared<audio::AudioClip>("audioCoin", std::vector<float>(4410, 0.1f));
  system.AddClip(registered);
  // Never registered, so the system has no shared owner for it. The source can only point at it,
  // and static storage keeps that pointer good.
  static const audio::AudioClip kept("audioKept", std::vector<float>(4410, 0.1f));  // outlives the source
  AudioSource* s = MakeSource("fx", 1);
  s->SetClip(registered.get());
  EXPECT_EQ(s->clip, registered);  // the registry's owner, not a second one
  s->SetClip(&kept);
  EXPECT_EQ(s->Clip(), &kept);
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  s->SetClip(nullptr);
  s->Stop();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceInTheClip) {
  AudioSource* s = MakeSource("fx", 1);
  s->Play();
  Frames(30);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  // A full second of paused frames would finish the 1 s clip if its position still moved. After
  // UnPause, 35 more frames bring the played time to 1.08 s, past the end.
  Frames(60);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.5f, 0.02f);
  Frames(35);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheMixerStopsWhatPlayed) {
  AudioSource* s = MakeSource("fx", 1);
  s->Play();
  audio::SilentMixer outside(8);
  e.GetSystem<AudioSystem>().UseMixer(outside);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(outside.IsPlaying(s->Voice()));
  // `outside` is a local and dies before the fixture's engine does, so the system must let go of
  // it before the test returns.
  e.GetSystem<AudioSystem>().SetMixer(nullptr);  // back to a silent mixer of its own
  EXPECT_FALSE(outside.IsPlaying(0));
}

TEST_F(AudioSourceTest, SteadyPlaybackAllocatesNothing) {
  AudioSource* music = MakeSource("music", 0.5f, true);
  AudioSource* fx = MakeSource("fx", 0.1f);
  music->Play();
  // Starting the music and running two frames first keeps set-up allocations out of the count.
  Frames(2);
  platform::test::AllocationCounter counter;
  for (int i = 0; i < 120; ++i) {
    // The 0.1 s effect lasts 6 frames and is replayed each 10, so the loop covers starting, ending
    // and reusing a voice. The music's volume changes on each frame as well, so updates are
    // counted too.
    if (i % 10 == 0) fx->Play();
    music->volume = (i % 2) ? 0.5f : 1.0f;
    Frames(1);
  }
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace platform::audio::test
