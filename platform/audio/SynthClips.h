#pragma once
// The game's own sounds, synthesised when the game starts: nothing is downloaded or read from disk.
// Each call builds a fresh clip; callers keep the result.

#include "platform/audio/AudioClip.h"

namespace platform {

class SynthClips {
 public:
  static AudioClipPtr CoinDing();       // two bright bell notes, the coin pickup (played up a pitch ladder)
  static AudioClipPtr JumpWhoosh();     // rising airy noise, a swipe up
  static AudioClipPtr Roll();           // falling rumble, a swipe down
  static AudioClipPtr LandThud();       // low thump of a landing
  static AudioClipPtr Crash();          // long noisy smash with a deep hit, the crash
  static AudioClipPtr Stumble();        // two knocks and a bonk, a stumble
  static AudioClipPtr PowerUp();        // rising arpeggio, a power-up
  static AudioClipPtr ButtonClick();    // short tick, every button
  static AudioClipPtr CountdownBeep();  // one beep per number of a count-down
  static AudioClipPtr PoliceSiren();    // two-tone siren, seamless when looped
  static AudioClipPtr MusicLoop();      // four bars of bass, drums, chords and melody, seamless when looped
};

}  // namespace platform
