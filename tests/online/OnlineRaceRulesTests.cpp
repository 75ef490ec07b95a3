// The rules of an online race that need no room: how a player's name is cleaned before another phone
// shows it, and which bonus a win pays.

#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"

#include <gtest/gtest.h>

#include <string>

namespace online::test {
namespace {

TEST(OnlineNames, NamesAreCleanedBeforeTheyAreShownOrListed) {
  const struct {
    std::string given, shown;
  } cases[] = {
      {"Ann", "Ann"},
      {"Ann;Bob", "AnnBob"},                          // ";" would split the room's name list
      {"  Ann   Lee  ", "Ann Lee"},
      {std::string("An\0n", 4), "Ann"},
      {"Ann\x1b[31mRed", "Ann[31mRed"},               // control characters go
      {"A\xC2\x85" "B", "AB"},                        // so do C1 controls
      {"Zo\xC3\xAB", "Zo\xC3\xAB"},                   // letters of any script stay
      {"\xE2\x80\xAE" "evil", "evil"},                // direction overrides and zero-width marks go
      {"bad\xFF\xC3", "bad"},                         // bytes that are not UTF-8 go
      {"\xC0\xAF", ""},                               // overlong forms too
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},  // 24 characters
      {"\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"
       "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96",
       "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"
       "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"},  // characters, not bytes
      {";;;", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NetworkMagnager::CleanName(c.given), c.shown) << c.given;
}

TEST(OnlineWinBonus, EachStagePaysOnceWithTheUnpaidStagesBelowIt) {
  const struct {
    int totalWin, bonusWin, coins, stage, titleNumber;
  } cases[] = {
      {1, 0, 0, 0, 0},       {2, 0, 0, 0, 0},
      {3, 0, 1000, 1, 3},    {4, 1, 0, 1, 0},      {9, 0, 1000, 1, 3},
      {10, 0, 6000, 2, 10},  {10, 1, 5000, 2, 10}, {11, 2, 0, 2, 0},
      {30, 0, 16000, 3, 30}, {30, 1, 15000, 3, 30}, {30, 2, 10000, 3, 30},
      {31, 3, 0, 3, 0},      {100, 3, 0, 3, 0},
      {5, 7, 0, 7, 0},  // a damaged profile's stage pays nothing and stays as it is
  };
  for (const auto& c : cases) {
    const auto bonus = RunEffectViewEnemy::BonusFor(c.totalWin, c.bonusWin);
    EXPECT_EQ(bonus.coins, c.coins) << c.totalWin << " wins, stage " << c.bonusWin;
    EXPECT_EQ(bonus.stage, c.stage) << c.totalWin << " wins, stage " << c.bonusWin;
    EXPECT_EQ(bonus.titleNumber, c.titleNumber) << c.totalWin << " wins, stage " << c.bonusWin;
  }
}

}  // namespace
}  // namespace online::test
