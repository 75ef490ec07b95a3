#pragma once
// The game's own sounds, synthesised when the game starts: nothing is downloaded or read from disk.
// Each call builds a fresh clip; callers keep the result.

#include "platform/audio/AudioClip.h"

#include <string>

namespace assets {
class GameSounds {
 public:
  static platform::audio::AudioClipPtr CoinDing();       // two bright bell notes, the coin pickup (played up a pitch ladder)
  static platform::audio::AudioClipPtr JumpWhoosh();     // rising airy noise, a swipe up
  static platform::audio::AudioClipPtr Roll();           // falling rumble, a swipe down
  static platform::audio::AudioClipPtr LandThud();       // low thump of a landing
  static platform::audio::AudioClipPtr Crash();          // long noisy smash with a deep hit, the crash
  static platform::audio::AudioClipPtr Stumble();        // two knocks and a bonk, a stumble
  static platform::audio::AudioClipPtr PowerUp();        // rising arpeggio, a power-up
  static platform::audio::AudioClipPtr ButtonClick();    // short tick, every button
  static platform::audio::AudioClipPtr CountdownBeep();  // one beep per number of a count-down
  static platform::audio::AudioClipPtr PoliceSiren();    // two-tone siren, seamless when looped
  static platform::audio::AudioClipPtr TrainHorn();      // a long low chord, an oncoming train's warning
  static platform::audio::AudioClipPtr MusicLoop();      // four bars of bass, drums, chords and melody, seamless when looped

  // The characters' voices, one per character of the catalogue ("001" ... "007"), named
  // "HeroVoice001" ...: a short call in the character's own pitch and manner, played when the
  // character page shows it. Outside 1 ... kHeroVoices: nothing.
  static constexpr int kHeroVoices = 7;
  static platform::audio::AudioClipPtr HeroVoice(int hero);
  static std::string HeroVoiceName(int hero);
};
}  // namespace assets
