#pragma once
// A device for the profile harnesses: a fixed identifier (the scrambling key is its first five
// characters), language and date.
#include "platform/device/Device.h"
#include "platform/device/NoLocationService.h"

namespace fuzz {

class ProfileDevice : public platform::device::Device {
 public:
  std::string UniqueIdentifier() override { return "4f3a9c0d2e"; }
  std::string SystemLanguage() override { return language; }
  platform::device::LocalDateTime Now() const override { return {2026, 12, 22, 10, 30, 0, 2}; }
  platform::device::LocationService& Location() override { return location; }
  bool OpenUrl(const std::string&) override { return false; }
  void ShareText(const std::string&, const std::string&, platform::device::ShareDone done) override {
    if (done) done({false, platform::device::ShareChannel::None, "no share sheet here"});
  }
  void Quit() override {}
  bool QuitRequested() const override { return false; }

  std::string language = "English";
  platform::device::NoLocationService location;
};

}  // namespace fuzz
