// The mystery box's draw and what a reward credits: the five kinds by the draw 0 … 99, coins
// rounded to a hundred, the stocks with a limit filled up to it (never cut below what they hold),
// and the page's taps: a box opens once, taps are refused for a second, the reward is shown with
// the amount actually credited, and the last box leads on to the results page.

#include "../core/CoreFixture.h"

#include "meta/ItemBonusInformation.h"
#include "meta/PageOpenMysteryBox.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace meta::test {
using core::test::ProfileFixture;
using Box = PageOpenMysteryBox;

namespace {

// Tests the first and last draw of each band, where a shifted limit would show: 0 to 39, 40 to 59,
// 60 to 74, 75 to 89 and 90 to 99, so the bands are 40, 20, 15, 15 and 10 draws wide.
TEST(MysteryBoxDraw, EachDrawGivesItsKind) {
  struct Case {
    int r;
    int kind;
  };
  for (const Case& c : {Case{0, Box::kCoins}, Case{39, Box::kCoins}, Case{40, Box::kKeys}, Case{59, Box::kKeys},
                        Case{60, Box::kHoverboards}, Case{74, Box::kHoverboards}, Case{75, Box::kHeadStarts},
                        Case{89, Box::kHeadStarts}, Case{90, Box::kScoreBoosters}, Case{99, Box::kScoreBoosters}}) {
    EXPECT_EQ(Box::KindOfDraw(c.r), c.kind) << "r = " << c.r;
  }
}

// Runs the page on a started game with its own store. The stocks, the box count and the page
// pointers are static members of core::Modules, so tests set the ones they depend on and TearDown
// clears the pointers.
class MysteryBoxTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
    core::Modules::totalMysteryBox = 0;
    // Names where the page leads once the boxes run out; the test of three boxes expects
    // containAchievement to become active because of it.
    core::Modules::nextPageOpenBox = "ShowAchievement";
  }
  void TearDown() override {
    // These point at objects owned by `e`, which dies with the fixture while the statics live on.
    core::Modules::containOpenBox = core::Modules::containAchievement = core::Modules::containMainGame = nullptr;
    ProfileFixture::TearDown();
  }
  // The page with reward templates that all pay from `range`.
  void BuildPage(platform::engine::Vector2 range) {
    core::Modules::containMainGame = e.CreateObject("MainPage");
    core::Modules::containOpenBox = e.CreateObject("OpenBox");
    core::Modules::containAchievement = e.CreateObject("Achievement");
    // Starts hidden, so a test can tell that the page switched it on.
    core::Modules::containAchievement->SetActive(false);
    platform::engine::Object* templates = e.CreateObject("Templates", core::Modules::containOpenBox);
    templates->SetActive(false);
    page = e.CreateObject("MainCamera", core::Modules::containOpenBox)->AddComponent<PageOpenMysteryBox>();
    // Pushed in the order of the kinds, so a template's position in listItemBonus equals its
    // codeItem and indexInfo.
    for (int kind = 0; kind < 5; ++kind) {
      platform::engine::Object* reward = e.CreateObject("Reward" + std::to_string(kind), templates);
      auto* info = reward->AddComponent<ItemBonusInformation>();
      info->codeItem = info->indexInfo = kind;
      info->valueItem = range;
      page->listItemBonus.push_back(reward);
    }
    page->mysteryBox = e.CreateObject("Box", templates);
    page->containItemBonus = e.CreateObject("ItemBonus", core::Modules::containOpenBox);
    // Pairs each object name with the address of the page field to fill. The element type is
    // deduced from the first entry alone, which is why only that one spells out std::pair.
    for (auto [name, text] : {std::pair{"Title", &page->textTitleItem}, {"Note", &page->textNoteItem},
                              {"Status", &page->textStatus}, {"Boxes", &page->textBox}}) {
      *text = e.CreateObject(name, core::Modules::containOpenBox)->AddComponent<platform::ui::Text>();
    }
    e.Frame(1.0 / 60);
  }
  // Runs whole frames of 1/60 s; adding 0.5 rounds to the nearest count, so 0.35 s gives 21 frames
  // even if the product falls just below 21.
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) e.Frame(1.0 / 60);
  }
  platform::engine::Engine e;
  PageOpenMysteryBox* page = nullptr;
};

// Credit returns what was really added, not what was asked: in each row `after` is `before` plus
// `credited`.
TEST_F(MysteryBoxTest, ARewardIsCreditedUpToItsLimit) {
  struct Case {
    const char* what;
    int kind;
    int before;
    int amount;
    int after;
    int credited;
  };
  // Coins are rounded in hundreds, ties to even: 250 is 2.5 and gives 200, 350 is 3.5 and gives
  // 400. By that rule alone 50 would give 0, so its 100 shows that a coin reward has a lowest
  // payout.
  const Case cases[] = {
      {"coins 50 pay 100", Box::kCoins, 0, 50, 100, 100},
      {"coins 80 pay 100", Box::kCoins, 0, 80, 100, 100},
      {"coins 250 pay 200 (half to even)", Box::kCoins, 10, 250, 210, 200},
      {"coins 350 pay 400 (half to even)", Box::kCoins, 0, 350, 400, 400},
      {"keys have no limit", Box::kKeys, 9998, 3, 10001, 3},
      {"hoverboards up to 9999", Box::kHoverboards, 9998, 3, 9999, 1},
      {"head starts up to 10", Box::kHeadStarts, 9, 2, 10, 1},
      {"score boosters at their limit stay at 7", Box::kScoreBoosters, 7, 1, 7, 0},
      {"score boosters below it", Box::kScoreBoosters, 2, 2, 4, 2},
      {"head starts over the limit are not cut down", Box::kHeadStarts, 12, 1, 12, 0},
  };
  struct Stock {
    int* total;
    const char* key;
  };
  // Indexed by kind below, so the order has to follow the kind constants; hoverboards are held in
  // totalSkis.
  const Stock stocks[] = {{&core::Modules::totalCoin, "SaveCoin"},    {&core::Modules::totalKey, "SaveKey"},
                          {&core::Modules::totalSkis, "SaveSkis"},    {&core::Modules::totalHeadStart, "SaveHeadStart"},
                          {&core::Modules::totalScoreBooster, "SaveScoreBooster"}};
  for (const Case& c : cases) {
    const Stock& stock = stocks[c.kind];
    *stock.total = c.before;
    EXPECT_EQ(Box::Credit(c.kind, c.amount), c.credited) << c.what;
    EXPECT_EQ(*stock.total, c.after) << c.what;
    EXPECT_EQ(store->GetString(stock.key), std::to_string(c.after)) << c.what << ": saved at once";
  }
}

// The kind is drawn afresh for each box, so the test repeats 40 times and works out from the
// stocks which kind came. With all draws equally likely, a run without a single coin reward has a
// chance of about 0.6 to the power of 40.
TEST_F(MysteryBoxTest, ACoinTemplateOfFiftyToEightyAlwaysPaysOneHundred) {
  BuildPage({50, 80});
  for (int box = 0; box < 40; ++box) {
    // The stocks carry on from box to box, so only the difference from these values tells what
    // this box paid.
    const int coins = core::Modules::totalCoin;
    const int keys = core::Modules::totalKey;
    page->CreateItemBonus();
    // Whatever the draw, a coin reward is 100; other kinds pay 50 to 80 (or up to their limit).
    if (core::Modules::totalCoin != coins) {
      EXPECT_EQ(core::Modules::totalCoin - coins, 100);
      EXPECT_EQ(page->textTitleItem->GetText(), "100 " + AllLanguages::otherNameItemBonus[0][0]);
    } else if (core::Modules::totalKey != keys) {
      // Keys have no limit, so the whole amount arrives and both ends of the template's range
      // hold.
      EXPECT_GE(core::Modules::totalKey - keys, 50);
      EXPECT_LE(core::Modules::totalKey - keys, 80);
    }
  }
}

TEST_F(MysteryBoxTest, BoxesOpenOneAfterAnotherThenTheResultsPageFollows) {
  BuildPage({1, 1});
  // With both stocks full, a draw of either kind credits 0, which the title check below relies on;
  // the range {1, 1} would otherwise pay 1.
  core::Modules::totalScoreBooster = core::Modules::maxScorebooster;
  core::Modules::totalHeadStart = core::Modules::maxHeadstart;
  core::Modules::totalMysteryBox = 3;
  page->CallStart();
  EXPECT_EQ(page->textBox->GetText(), "3");
  EXPECT_EQ(page->textStatus->GetText(), AllLanguages::otherTapOpen[0]);
  EXPECT_FALSE(page->textTitleItem->GetObject().ActiveSelf());
  // One pass covers 1.15 s from the opening tap: a refused tap at 0.3 s, the reward seen at 0.65
  // s, another refused tap there, and an accepted one at the end.
  for (int box = 3; box >= 1; --box) {
    EXPECT_EQ(page->textBox->GetText(), std::to_string(box));
    page->TapScene();
    Seconds(0.3);
    page->TapScene();  // refused: the box is opening
    EXPECT_FALSE(page->openDone);
    Seconds(0.35);
    EXPECT_TRUE(page->openDone) << "the reward shows half a second after the tap";
    EXPECT_EQ(core::Modules::totalMysteryBox, box - 1);
    EXPECT_EQ(page->textStatus->GetText(), AllLanguages::otherTapContinue[0]);
    EXPECT_TRUE(page->textTitleItem->GetObject().ActiveSelf());
    // The kind is random, so the title tells which came; the check applies only to score boosters
    // (4) and head starts (3), the two filled above.
    const std::string title = page->textTitleItem->GetText();
    // A stock at its limit is shown as credited: nothing.
    if (title.find(AllLanguages::otherNameItemBonus[4][0]) != std::string::npos ||
        title.find(AllLanguages::otherNameItemBonus[3][0]) != std::string::npos) {
      EXPECT_EQ(title.substr(0, 3), "0x ") << title;
    }
    page->TapScene();  // still within the second after the tap
    EXPECT_TRUE(core::Modules::containOpenBox->ActiveSelf());
    EXPECT_EQ(core::Modules::totalMysteryBox, box - 1);
    Seconds(0.5);
    // Leads to the next box, or to the results page after the last. The next pass taps again with
    // no wait and expects its reward 0.65 s later, so this tap must not hold up the opening.
    page->TapScene();
  }
  EXPECT_FALSE(core::Modules::containOpenBox->ActiveSelf()) << "no box left: the page goes";
  EXPECT_TRUE(core::Modules::containAchievement->ActiveSelf());
  EXPECT_FALSE(core::Modules::containMainGame->ActiveSelf());
}

// Opening with a count of 0 still gives a reward, and the count stays at 0 instead of going to -1.
// The 1.1 s runs past both the half second to the reward and the second in which taps are refused.
TEST_F(MysteryBoxTest, ABoxBoughtWithNoneLeftOpensOnceAndCountsNoFurther) {
  BuildPage({1, 1});
  core::Modules::totalMysteryBox = 0;
  page->CallStart();
  page->TapScene();
  Seconds(1.1);
  EXPECT_TRUE(page->openDone);
  EXPECT_EQ(core::Modules::totalMysteryBox, 0);
}

}  // namespace
}  // namespace meta::test
