/*
 * Takes both arguments by value and moves them, so passing temporaries copies no samples.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

namespace platform::audio {

AudioClip::AudioClip(std::string clipName, std::vector<float> clipSamples)
    : name(std::move(clipName)), samples(std::move(clipSamples)) {}

}  // namespace platform::audio
