/*
 * Drives a real game session, frame by frame, to check that losing focus pauses a run in play and
 * does nothing in the menu. The fixture starts the session on a temporary profile directory, and
 * the test steps it from menu to run with simulated taps. Pausing is judged by two signs: the
 * engine's time scale and the pause dialog.
 */
#include "app/desktop/FocusPause.h"

#include "app/GameSession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace app::test {
namespace {

class FocusPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's profile.
    profile = std::filesystem::temp_directory_path() / ("plovantix-focus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(profile);
    Options options;
    options.profile = profile.string();
    std::string error;
    ASSERT_TRUE(session.Start(options, &error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(profile); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session.GetEngine().Frame(1.0 / 60);
  }
  void Tap(float x, float y) {
    // Press and release are queued one frame apart, so one tap advances the game by two frames.
    for (auto kind : {platform::engine::InputEventKind::PointerDown, platform::engine::InputEventKind::PointerUp}) {
      platform::engine::InputEvent e;
      e.kind = kind;
      e.position = {x, y};
      session.GetEngine().GetInput().Queue(e);
      Frames(1);
    }
  }
  bool PauseDialogShown() {
    platform::engine::Component* dialog = session.GetEngine().FindComponentByClass("MessagePauseGame");
    // A dialog that is not found counts as not shown.
    return dialog && dialog->IsActiveAndEnabled();
  }

  std::filesystem::path profile;
  GameSession session;
};

TEST_F(FocusPauseTest, ARunInPlayPausesWithItsDialogAndTheMenuIsLeftAlone) {
  // 330 frames at 1/60 s is 5.5 s of game time.
  Frames(330);  // loading, then the menu
  PauseRunOnFocusLoss(session.GetEngine());
  Frames(1);
  EXPECT_FALSE(PauseDialogShown()) << "the menu has no run to pause";
  EXPECT_GT(platform::engine::Time::TimeScale(), 0);

  Tap(240, 180);  // the play button
  Frames(120);
  // Stops here if time is already frozen, since the zero check below would then prove nothing.
  ASSERT_GT(platform::engine::Time::TimeScale(), 0);
  EXPECT_TRUE(PauseRunOnFocusLoss(session.GetEngine()));
  Frames(1);
  EXPECT_EQ(platform::engine::Time::TimeScale(), 0);
  EXPECT_TRUE(PauseDialogShown());
  // A second focus loss while paused changes nothing.
  EXPECT_FALSE(PauseRunOnFocusLoss(session.GetEngine()));
  EXPECT_TRUE(PauseDialogShown());
}

}  // namespace
}  // namespace app::test
