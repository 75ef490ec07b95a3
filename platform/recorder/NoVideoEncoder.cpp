// The encoder of a build made without the system's video codec library: it never opens.

#include "platform/recorder/VideoEncoder.h"

namespace platform::recorder {
namespace {
constexpr const char* kMissing = "this build has no video codec library";
}  // namespace

struct VideoEncoder::Library {};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

std::string VideoEncoder::Probe(const std::string&, std::string* error) {
  *error = kMissing;
  return "";
}

bool VideoEncoder::Open(const std::string&, const Settings&, std::string* error) {
  *error = kMissing;
  return false;
}

bool VideoEncoder::Encode(const std::uint8_t*, int, int, int, bool, std::int64_t, std::string* error) {
  *error = kMissing;
  return false;
}

bool VideoEncoder::Finish(std::string* error) {
  *error = kMissing;
  return false;
}

}  // namespace platform::recorder
