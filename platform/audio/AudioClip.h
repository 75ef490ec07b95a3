#pragma once
// A sound as the mixer plays it: a name and mono float samples at the mixer's rate.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

constexpr int kAudioSampleRate = 44100;  // every clip and the mixer's output run at this rate

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples);

  const std::string& Name() const { return name; }
  const std::vector<float>& Samples() const { return samples; }  // mono, -1..1
  std::size_t FrameCount() const { return samples.size(); }
  float LengthSeconds() const { return static_cast<float>(samples.size()) / kAudioSampleRate; }

 private:
  std::string name;            // the clip's name, as scenes and logs refer to it
  std::vector<float> samples;  // mono samples at kAudioSampleRate
};

// Clips are shared by the scene's sound fields and the voices that play them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform::audio
