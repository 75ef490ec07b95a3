#pragma once
// Hands over what the device has finished (the share sheet's outcomes) at the start of every frame,
// on the game's thread, before any component runs.

#include "platform/device/Device.h"
#include "platform/engine/EngineSystem.h"

namespace app {

class DevicePoll : public platform::engine::EngineSystem {
 public:
  explicit DevicePoll(platform::device::Device& polled) : device(polled) {}
  void BeginFrame() override { device.Poll(); }

 private:
  platform::device::Device& device;
};

}  // namespace app
