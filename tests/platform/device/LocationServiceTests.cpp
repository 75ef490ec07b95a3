#include "platform/device/FixedLocationService.h"
#include "platform/device/NoLocationService.h"

#include <gtest/gtest.h>

namespace platform::device::test {
namespace {

TEST(NoLocationService, IsOffAndFailsToStart) {
  NoLocationService service;
  EXPECT_FALSE(service.IsEnabledByUser());
  service.SetEnabledByUser(true);  // the player's yes in the settings: there is still nothing to locate with
  EXPECT_FALSE(service.IsEnabledByUser());
  EXPECT_EQ(service.Status(), LocationStatus::Stopped);
  service.Start();
  // A failed start is told apart from one never tried, and Stop below clears the failure again.
  EXPECT_EQ(service.Status(), LocationStatus::Failed);
  EXPECT_FALSE(service.LastFix().valid);
  service.Stop();
  EXPECT_EQ(service.Status(), LocationStatus::Stopped);
}

TEST(FixedLocationService, PlaysOutQuickSlowAndRefusedStarts) {
  FixedLocationService service(48.8566, 2.3522);
  EXPECT_TRUE(service.IsEnabledByUser());
  service.Start();
  EXPECT_EQ(service.Status(), LocationStatus::Running);
  EXPECT_TRUE(service.LastFix().valid);
  EXPECT_DOUBLE_EQ(service.LastFix().latitude, 48.8566);
  EXPECT_DOUBLE_EQ(service.LastFix().longitude, 2.3522);
  service.Stop();
  EXPECT_EQ(service.Status(), LocationStatus::Stopped);
  EXPECT_TRUE(service.LastFix().valid);  // the last fix survives a stop

  FixedLocationService slow(10, 20);
  // This is set before Start, which then stops halfway; the later SetStatus plays the moment when
  // the place is found.
  slow.SetStatusAfterStart(LocationStatus::Initializing);
  slow.Start();
  EXPECT_EQ(slow.Status(), LocationStatus::Initializing);
  EXPECT_FALSE(slow.LastFix().valid);
  slow.SetStatus(LocationStatus::Running);
  EXPECT_TRUE(slow.LastFix().valid);

  FixedLocationService refused(10, 20);
  refused.SetEnabledByUser(false);
  refused.Start();
  EXPECT_EQ(refused.Status(), LocationStatus::Failed);
  EXPECT_FALSE(refused.LastFix().valid);
  // A start that the user's setting refuses is still counted.
  EXPECT_EQ(refused.StartCount(), 1);
}

}  // namespace
}  // namespace platform::device::test
