// The shop's rows and the free-reward dialogs on a real profile: upgrade prices by level, buying an
// upgrade or a consumable with one coin short and with exactly enough, the stock limits, prices that
// are not sound, the note's red second, and the free key dialog's cooldown, including a
// daylight-saving change, a move to another time zone and a clock turned back, and a rewarded video
// that cannot be had.

#include "../core/CoreFixture.h"

#include "meta/ADSController.h"
#include "meta/BuyItemController.h"
#include "meta/ButtonBuyItem.h"
#include "meta/ButtonDownItem.h"
#include "meta/ButtonUpgradesItem.h"
#include "meta/CooldownKey.h"
#include "meta/CooldownSkis.h"
#include "meta/UpgradesController.h"
#include "platform/ads/NoAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace meta::test {
using core::test::ProfileFixture;

namespace {

// Plays the shop and its free-reward dialogs against a real settings profile, with texts compared
// to the first entry of each language list. A test sets the coins, levels or stock in Modules,
// builds a row that reads them, presses its button, and checks memory, labels and store together.
// The cooldown tests add an ad network without videos and set the device's clock by hand, since
// running frames does not move it. Both fixtures clear the static pointers they set, because these
// would otherwise lead into a scene that is gone.
const std::string& English(const std::vector<std::string>& list) { return list[0]; }

TEST(UpgradePrice, DoublesFromFiveHundredUpToTheCap) {
  // The price is 500 doubled once per level: level 3 costs 500 * 8 = 4000 and level 9 costs 500 *
  // 512 = 256000. Level 10 would come to 512000 and is held at the cap.
  const int expected[] = {500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 256000, 256000};
  int fullRow = 0;
  for (int level = 0; level <= 10; ++level) {
    EXPECT_EQ(UpgradesController::Price(level, 256000), expected[level]) << "level " << level;
    // Level 10 is the top, so its price is never part of a full row. The ten prices before it add
    // up to 500 * 1023 = 511500.
    if (level < 10) fullRow += UpgradesController::Price(level, 256000);
  }
  EXPECT_EQ(fullRow, 511500) << "levels 0 to 10 of one row";
  EXPECT_EQ(UpgradesController::Price(-3, 256000), 500) << "a stored level below 0 prices as level 0";
  // Doubling a thousand times would run far out of an int's range, so the cap has to act during
  // the doubling and not after it.
  EXPECT_EQ(UpgradesController::Price(1000, 256000), 256000) << "no overflow far past the top";
}

class ShopTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    StartGame();
  }
  void TearDown() override {
    e.FinishFrame();
    // These statics point at objects of this fixture's engine, and the next test must not find
    // them.
    core::Modules::containShopItem = core::Modules::containOpenBox = core::Modules::containMainGame = nullptr;
    ProfileFixture::TearDown();
  }
  platform::ui::Text* NewText(const char* name, platform::engine::Object* parent) {
    return e.CreateObject(name, parent)->AddComponent<platform::ui::Text>();
  }
  // An upgrade row as the scene builds it: the row, its progress bar, its cost, its note and its button.
  void BuildUpgradeRow(int code) {
    // Each call builds a further row and points the fixture's members at it; earlier rows stay in
    // the engine. The level must be set before the call, because the row loads its price and bar
    // here.
    platform::engine::Object* row = e.CreateObject("Row");
    coin = NewText("Coins", nullptr);
    platform::engine::Object* progress = e.CreateObject("Progress", row);
    auto* fill = e.CreateObject("Fill", progress)->AddComponent<platform::ui::Image>();
    platform::engine::Object* buy = e.CreateObject("Buy", row);
    upgrade = row->AddComponent<UpgradesController>();
    upgrade->codeItem = code;
    // The two components use the name progressBox for different things: here it is the image that
    // fills, while the button below holds the whole bar, which it hides behind a note.
    upgrade->progressBox = fill;
    upgrade->textCost = NewText("Cost", buy);
    upgrade->textNote = NewText("Error", row);
    upgradeButton = buy->AddComponent<ButtonUpgradesItem>();
    upgradeButton->codeItem = code;
    upgradeButton->progressBox = progress;
    // Cost and note are the same labels for both components, so what the button writes appears
    // where the controller put the price.
    upgradeButton->textCost = upgrade->textCost;
    upgradeButton->textNote = upgrade->textNote;
    upgradeButton->textCoin = coin;
    upgrade->LoadDataNow();
    Frame();
  }
  void BuildBuyRow(int code, int price) {
    platform::engine::Object* row = e.CreateObject("Row");
    coin = NewText("Coins", nullptr);
    buy = e.CreateObject("Buy", row)->AddComponent<ButtonBuyItem>();
    buy->codeItem = code;
    buy->price = price;
    buy->textCost = NewText("Cost", row);
    // One label does two jobs, the total in stock and the refusal, so a refusal has to give the
    // total back after a while.
    buy->textNote = NewText("Total", row);
    buy->textCoin = coin;
    auto* label = row->AddComponent<BuyItemController>();
    label->codeItem = code;
    label->textTotal = buy->textNote;
    label->LoadDataNow();
    buy->textCost->SetText(std::to_string(price));
    Frame();
  }
  void Frame() { e.Frame(1.0 / 60); }
  void Seconds(double s) {
    // The half added before the cut to an int rounds to the nearest frame: 0.9 s is 54 frames and
    // 1.1 s is 66, even if the product falls a hair short.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
  }
  platform::engine::Engine e;
  platform::ui::Text* coin = nullptr;
  UpgradesController* upgrade = nullptr;
  ButtonUpgradesItem* upgradeButton = nullptr;
  ButtonBuyItem* buy = nullptr;
};

TEST_F(ShopTest, AnUpgradeIsBoughtWithExactlyItsPriceAndRefusedOneCoinShort) {
  struct Case {
    const char* what;
    int level, coins;
    int levelAfter, coinsAfter;
    std::string cost;   // shown after the press
    const char* note;   // the red note, "" when none
  };
  // The cost column is the price after the press, so a purchase at level 0 shows 1000. At level 10
  // the price stays 256000, which makes 300000 coins enough and lets the limit itself be the
  // reason for the refusal.
  const Case cases[] = {
      {"one coin short of 500", 0, 499, 0, 499, "500", "shopNotEnough"},
      {"exactly 500", 0, 500, 1, 0, "1000", ""},
      {"level 9 to 10 for 256000", 9, 256000, 10, 0, "256000", ""},
      {"at the top with enough coins", 10, 300000, 10, 300000, "256000", "shopMaxLevel"},
      {"at the top with too few: the coins are checked first", 10, 1000, 10, 1000, "256000", "shopNotEnough"},
  };
  for (const Case& c : cases) {
    // Item code 2 is the magnet, whose level is set before the row is built so that the row prices
    // the right level.
    core::Modules::levelUpgradeMagnet = c.level;
    core::Modules::totalCoin = c.coins;
    BuildUpgradeRow(2);
    upgradeButton->ButtonClick();
    EXPECT_EQ(core::Modules::levelUpgradeMagnet, c.levelAfter) << c.what;
    EXPECT_EQ(core::Modules::totalCoin, c.coinsAfter) << c.what;
    EXPECT_EQ(upgrade->textCost->GetText(), c.cost) << c.what;
    EXPECT_EQ(upgrade->price, std::stoi(c.cost)) << c.what;
    // The bar shows tenths of the top level: level 1 fills 0.1 and level 10 fills it completely.
    EXPECT_FLOAT_EQ(upgrade->progressBox->FillAmount(), c.levelAfter / 10.0f) << c.what;
    const std::string note = c.note == std::string("shopNotEnough") ? English(AllLanguages::shopNotEnough)
                             : c.note == std::string("shopMaxLevel") ? English(AllLanguages::shopMaxLevel) : "";
    EXPECT_EQ(upgrade->textNote->GetText(), note) << c.what;
    EXPECT_EQ(upgradeButton->progressBox->ActiveSelf(), note.empty()) << c.what << ": the note takes the bar's place";
    if (note.empty()) {
      // Only a purchase has to refresh the coin label; after a refusal the amount has not changed
      // and the label is not checked.
      EXPECT_EQ(coin->GetText(), std::to_string(c.coinsAfter)) << c.what;
    }
  }
  // What was bought is saved: a new start of the game reads level 10 back and the coins the last
  // purchase left (the refusals after it changed nothing and saved nothing).
  StartGame();
  EXPECT_EQ(core::Modules::levelUpgradeMagnet, 10);
  // Memory held 1000 coins from the last row, so a 0 here can only have come from the saved
  // profile.
  EXPECT_EQ(core::Modules::totalCoin, 0);
}

TEST_F(ShopTest, TheRefusalShowsForOneSecondAndThePriceIsNeverReadFromTheLabel) {
  core::Modules::totalCoin = 100;
  BuildUpgradeRow(0);
  upgradeButton->ButtonClick();
  EXPECT_EQ(upgrade->textNote->GetColor(), upgradeButton->colorError);
  // The two waits stand on either side of the one second limit: 54 frames leave the note up, and
  // 12 more make 1.1 s and must remove it.
  Seconds(0.9);
  EXPECT_TRUE(upgrade->textNote->GetObject().ActiveSelf()) << "still on show";
  Seconds(0.2);
  EXPECT_FALSE(upgrade->textNote->GetObject().ActiveSelf());
  EXPECT_EQ(upgrade->textNote->GetText(), "");
  EXPECT_TRUE(upgradeButton->progressBox->ActiveSelf());

  // A label that says less than the price does not make it cheaper, and a price of 0 sells nothing.
  upgrade->textCost->SetText("1");
  // The player still has 100 coins, plenty for the 1 on the label but too few for the real price
  // of 500, so a purchase would mean that the label was read.
  upgradeButton->ButtonClick();
  EXPECT_EQ(core::Modules::levelUpgradeRocket, 0);
  upgrade->price = 0;
  // With this many coins, a lack of money cannot be the reason for the refusal; the price of 0
  // must be.
  core::Modules::totalCoin = 100000;
  upgradeButton->ButtonClick();
  EXPECT_EQ(core::Modules::levelUpgradeRocket, 0);
  EXPECT_EQ(core::Modules::totalCoin, 100000);
}

TEST_F(ShopTest, ConsumablesAreBoughtUpToTheirLimits) {
  struct Case {
    const char* what;
    int code, price;
    // The pointer leads to the static counter in Modules, so one loop can set and check three
    // different stocks.
    int* stock;
    const char* key;
    int before, coins;
    int after, coinsAfter;
    // Tells the two refusals apart; it is also false in rows that succeed, where the stock after
    // the press shows the purchase.
    bool refusedFull;
  };
  // Each limit is tried from one below and from the limit itself: 9999 hoverboards, 10 head starts
  // and 7 score boosters. The rows at the limit have more coins than the price, so the full stock
  // alone refuses them.
  const Case cases[] = {
      {"hoverboard one coin short", BuyItemController::kHoverboards, 300, &core::Modules::totalSkis, "SaveSkis", 5, 299, 5, 299, false},
      {"hoverboard with exactly its price", BuyItemController::kHoverboards, 300, &core::Modules::totalSkis, "SaveSkis", 5, 300, 6, 0, false},
      {"the 9999th hoverboard", BuyItemController::kHoverboards, 300, &core::Modules::totalSkis, "SaveSkis", 9998, 300, 9999, 0, false},
      {"no hoverboard past 9999", BuyItemController::kHoverboards, 300, &core::Modules::totalSkis, "SaveSkis", 9999, 5000, 9999, 5000, true},
      {"the 10th head start", BuyItemController::kHeadStarts, 2000, &core::Modules::totalHeadStart, "SaveHeadStart", 9, 2000, 10, 0, false},
      {"no 11th head start", BuyItemController::kHeadStarts, 2000, &core::Modules::totalHeadStart, "SaveHeadStart", 10, 9000, 10, 9000, true},
      {"the 7th score booster", BuyItemController::kScoreBoosters, 2500, &core::Modules::totalScoreBooster, "SaveScoreBooster", 6, 2500, 7, 0, false},
      {"no 8th score booster", BuyItemController::kScoreBoosters, 2500, &core::Modules::totalScoreBooster, "SaveScoreBooster", 7, 9000, 7, 9000, true},
  };
  for (const Case& c : cases) {
    *c.stock = c.before;
    // Stock and coins come before the row is built, because its total is loaded while it is being
    // built.
    core::Modules::totalCoin = c.coins;
    BuildBuyRow(c.code, c.price);
    buy->ButtonClick();
    EXPECT_EQ(*c.stock, c.after) << c.what;
    EXPECT_EQ(core::Modules::totalCoin, c.coinsAfter) << c.what;
    const bool bought = c.after != c.before;
    if (bought) {
      // The store is read directly, with no restart in between, so the purchase itself must have
      // written both the stock and the coins.
      EXPECT_EQ(store->GetString(c.key), std::to_string(c.after)) << c.what << ": saved at once";
      EXPECT_EQ(store->GetString("SaveCoin"), std::to_string(c.coinsAfter)) << c.what;
    }
    const std::string note = bought ? English(AllLanguages::shopTotal) + " " + std::to_string(c.after)
                             : c.refusedFull ? English(AllLanguages::shopMaxNumber) : English(AllLanguages::shopNotEnough);
    EXPECT_EQ(buy->textNote->GetText(), note) << c.what;
    EXPECT_EQ(buy->textNote->GetColor(), bought ? buy->originColorNote : buy->colorNotCoin) << c.what;
    Seconds(1.1);
    // After more than a second the note reads the total again, whether the press bought something
    // or was refused.
    EXPECT_EQ(buy->textNote->GetText(), English(AllLanguages::shopTotal) + " " + std::to_string(c.after)) << c.what << ": the note back";
  }
}

TEST_F(ShopTest, TheChestBoxIsPaidAndOpensTheBoxPageAndAPriceOfZeroSellsNothing) {
  core::Modules::containMainGame = e.CreateObject("MainPage");
  core::Modules::containShopItem = e.CreateObject("ShopItem");
  core::Modules::containOpenBox = e.CreateObject("OpenBox");
  core::Modules::containOpenBox->SetActive(false);
  core::Modules::totalCoin = 1500;
  BuildBuyRow(BuyItemController::kChestBox, 1500);
  // A chest box is opened on the spot and adds to no stock, so its row shows a fixed text where
  // others show a total.
  EXPECT_EQ(buy->textNote->GetText(), English(AllLanguages::shopUseRight));
  buy->ButtonClick();
  EXPECT_EQ(core::Modules::totalCoin, 0);
  EXPECT_EQ(core::Modules::nextPageOpenBox, "ShopItems") << "the box page comes back to the shop";
  EXPECT_TRUE(core::Modules::containOpenBox->ActiveSelf());
  EXPECT_FALSE(core::Modules::containShopItem->ActiveSelf());

  core::Modules::totalCoin = 1000;
  core::Modules::totalSkis = 5;
  // A negative price is the worse case: taking -300 from 1000 coins would leave 1300 and hand out
  // a hoverboard as well.
  for (int price : {0, -300}) {
    BuildBuyRow(BuyItemController::kHoverboards, price);
    buy->ButtonClick();
    EXPECT_EQ(core::Modules::totalSkis, 5) << price;
    EXPECT_EQ(core::Modules::totalCoin, 1000) << price;
  }
}

TEST_F(ShopTest, ARowOpensOverTenStepsClosesTheOpenOneAndIgnoresPressesWhileMoving) {
  platform::engine::Object* list = e.CreateObject("Content");
  auto* scroll = e.CreateObject("List")->AddComponent<platform::ui::ScrollRect>();
  // The value is not 0, so both the hold during the move and the return to the old value can be
  // seen.
  scroll->elasticity = 0.1f;
  ButtonDownItem* rows[2] = {};
  platform::ui::LayoutElement* heights[2] = {};
  for (int i = 0; i < 2; ++i) {
    platform::engine::Object* row = e.CreateObject("Row" + std::to_string(i), list);
    heights[i] = row->AddComponent<platform::ui::LayoutElement>();
    heights[i]->preferredHeight = 84;
    // The button sits two levels below its row, inside AllElements, while the height that changes
    // belongs to the row itself.
    platform::engine::Object* button = e.CreateObject("ButDown", e.CreateObject("AllElements", row));
    rows[i] = button->AddComponent<ButtonDownItem>();
    rows[i]->listItems = list;
    rows[i]->myScrollrect = scroll;
    rows[i]->pointWorld = -1;  // never low on the screen: no pull up
  }
  Frame();
  rows[0]->ButtonClick();
  EXPECT_TRUE(rows[0]->mesRun);
  EXPECT_FLOAT_EQ(scroll->elasticity, 0) << "the view holds still while the row moves";
  rows[0]->ButtonClick();  // ignored: it is moving
  // A typeRun of 1 means the row is still opening; the second press has not turned it round.
  EXPECT_EQ(rows[0]->typeRun, 1);
  Seconds(0.5);  // more than ten physics steps
  EXPECT_TRUE(rows[0]->statusOpen);
  EXPECT_FALSE(rows[0]->mesRun);
  EXPECT_FLOAT_EQ(heights[0]->preferredHeight, rows[0]->maxHeightItem);
  EXPECT_FLOAT_EQ(scroll->elasticity, 0.1f) << "and springs again once it is open";

  rows[1]->ButtonClick();  // the other row opens and the open one closes
  // A single press moves two rows, so after the wait the old one must be back at its minimum
  // height and the new one at its maximum.
  Seconds(0.5);
  EXPECT_TRUE(rows[1]->statusOpen);
  EXPECT_FALSE(rows[0]->statusOpen);
  EXPECT_FLOAT_EQ(heights[0]->preferredHeight, rows[0]->minHeightItem);
  EXPECT_FLOAT_EQ(heights[1]->preferredHeight, rows[1]->maxHeightItem);
  rows[1]->ButtonClick();
  Seconds(0.5);
  EXPECT_FALSE(rows[1]->statusOpen);
  EXPECT_FLOAT_EQ(heights[1]->preferredHeight, rows[1]->minHeightItem);
}

// ---- the free key dialog ----

class CooldownTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // The service is in place before the ads component is created and stays until TearDown has
    // finished the frame.
    ADSController::SetService(&network);
    ads = e.CreateObject("Ads")->AddComponent<ADSController>();
    box = e.CreateObject("GetKeys");
    dialog = box->AddComponent<CooldownKey>();
    dialog->messageBox = box;
    dialog->runProgress = e.CreateObject("Fill", box)->AddComponent<platform::ui::Image>();
    dialog->textStatus = NewText("Status", box);
    dialog->textTitle = NewText("Title", box);
    dialog->textNumMenu = NewText("MenuKeys", nullptr);
    Frame();
  }
  void TearDown() override {
    e.FinishFrame();
    ADSController::SetService(nullptr);
    ShopTest::TearDown();
  }
  // Local date and time with its distance from UTC.
  void Clock(int day, int hour, int minute, int second, int offsetHours) {
    // Year and month are fixed at October 2026 and the offset is turned from hours into seconds.
    // The row for the start of summer time uses October as well, since the offsets carry the
    // change and not the calendar.
    device.now = {2026, 10, day, hour, minute, second, 0, offsetHours * 3600};
  }
  // The engine belongs to the base class and is destroyed after this member, so the ads component
  // outlives the network. TearDown therefore withdraws the service first.
  platform::ads::NoAdNetwork network;
  ADSController* ads = nullptr;
  platform::engine::Object* box = nullptr;
  CooldownKey* dialog = nullptr;
};

TEST_F(CooldownTest, TheViewButtonWaitsFifteenSecondsOfRealTimeWhateverTheLocalClockSays) {
  struct Case {
    const char* what;
    int storedDay, storedHour, storedMinute, storedSecond, storedOffset;
    int day, hour, minute, second, offset;
    bool allowed;
    float fill;
  };
  // Elapsed time is taken between two moments in UTC. 02:59:50 at +2 is 00:59:50 and 02:00:05 at
  // +1 is 01:00:05, which makes 15 s although the wall clock went back. The flight goes from
  // 11:00:00 to 11:00:20 UTC, 20 s. The bar shows the seconds divided by 15 and stops at 1.
  const Case cases[] = {
      {"14 s after the last reward (a clock of whole seconds: 14.9 s reads 14)", 20, 12, 0, 0, 1, 20, 12, 0, 14, 1, false, 14 / 15.0f},
      {"15 s after", 20, 12, 0, 0, 1, 20, 12, 0, 15, 1, true, 1},
      {"an hour later", 20, 12, 0, 0, 1, 20, 13, 0, 0, 1, true, 1},
      {"summer time ends: 02:59:50 CEST, 15 s later 02:00:05 CET", 25, 2, 59, 50, 2, 25, 2, 0, 5, 1, true, 1},
      {"summer time ends: 02:59:55 CEST, 10 s later 02:00:05 CET", 25, 2, 59, 55, 2, 25, 2, 0, 5, 1, false, 10 / 15.0f},
      {"summer time begins: 01:59:55 CET, 10 s later 03:00:05 CEST", 29, 1, 59, 55, 1, 29, 3, 0, 5, 2, false, 10 / 15.0f},
      {"a flight west: 12:00:00 UTC+1, 20 s later 06:00:20 UTC-5", 20, 12, 0, 0, 1, 20, 6, 0, 20, -5, true, 1},
  };
  for (const Case& c : cases) {
    // Losing the keys is the penalty for a clock turned back, so each row starts with some to
    // lose; a change of zone must not be taken for such a turn.
    core::Modules::totalKey = 3;
    Clock(c.storedDay, c.storedHour, c.storedMinute, c.storedSecond, c.storedOffset);
    // The stored moment comes from the device's clock, so the clock is set to the old time first
    // and moved on only afterwards.
    core::Modules::SaveNewDateTime("GetKey");
    Clock(c.day, c.hour, c.minute, c.second, c.offset);
    box->SetActive(true);
    dialog->ShowMessageBox();
    EXPECT_EQ(dialog->allowClick, c.allowed) << c.what;
    EXPECT_NEAR(dialog->runProgress->FillAmount(), c.fill, 1e-5) << c.what;
    EXPECT_EQ(dialog->textStatus->GetText(), c.allowed ? English(AllLanguages::menuClickView) : English(AllLanguages::menuPleaseWait))
        << c.what;
    EXPECT_EQ(core::Modules::totalKey, 3) << c.what << ": an honest player keeps the keys";
    EXPECT_TRUE(box->ActiveSelf()) << c.what;
    dialog->ButtonCloseClick();
  }
}

TEST_F(CooldownTest, AClockTurnedBackCostsTheKeysAndStartsTheCooldownAgain) {
  core::Modules::totalKey = 4;
  Clock(20, 12, 0, 0, 1);
  core::Modules::SaveNewDateTime("GetKey");
  // With the offset unchanged, this really is 60 s earlier in UTC, unlike the zone changes in the
  // test above.
  Clock(20, 11, 59, 0, 1);  // a minute back, the same zone
  box->SetActive(true);
  dialog->ShowMessageBox();
  EXPECT_EQ(core::Modules::totalKey, 0);
  EXPECT_EQ(store->GetString("SaveKey"), "0");
  EXPECT_EQ(dialog->textNumMenu->GetText(), "0");
  EXPECT_EQ(store->GetInt("GetKeyHour"), 11) << "the cooldown starts again now";
  EXPECT_EQ(store->GetInt("GetKeyMinute"), 59);
  EXPECT_EQ(CooldownDialog::ElapsedSeconds("GetKey"), 0);
  // The repeating update is checked instead of the box: a closed dialog must no longer tick.
  EXPECT_FALSE(dialog->IsInvoking("UpdateTime")) << "the dialog closes";

  // A time stored by an older build has no offset beside it: it reads in the device's current zone.
  store->Delete("GetKeyOffset");
  Clock(20, 11, 59, 30, 1);
  // 11:59:30 less the restarted 11:59:00 gives 30 s, provided the missing offset is taken as the
  // device's present +1.
  EXPECT_EQ(CooldownDialog::ElapsedSeconds("GetKey"), 30);
}

TEST_F(CooldownTest, NoVideoToWatchLeavesTheCooldownAndTheKeysAndTheDialogSaysSo) {
  core::Modules::totalKey = 2;
  Clock(20, 12, 0, 0, 1);
  core::Modules::SaveNewDateTime("GetKey");
  // 40 s is well past the 15 s wait, so the view button is open and the missing video is the only
  // obstacle.
  Clock(20, 12, 0, 40, 1);
  box->SetActive(true);
  dialog->ShowMessageBox();
  ASSERT_TRUE(dialog->allowClick);
  dialog->ButtonViewAdsClick();
  EXPECT_EQ(core::Modules::itemBonusViewAds, "Key");
  // The request is still open in the frame of the press; the network's answer arrives with the
  // next frame.
  EXPECT_EQ(ads->rewardState, AdsState::Loading);
  Frame();  // the network answers: no video
  EXPECT_EQ(ads->rewardState, AdsState::Error);
  EXPECT_EQ(dialog->textStatus->GetText(), English(AllLanguages::menuNoVideo));
  EXPECT_EQ(core::Modules::totalKey, 2);
  EXPECT_EQ(CooldownDialog::ElapsedSeconds("GetKey"), 40) << "the cooldown did not restart";
  Seconds(1.1);
  // The wait covers at least one tick of the dialog. A tick that looked only at the elapsed 40 s
  // would have put the invitation to view back.
  EXPECT_EQ(dialog->textStatus->GetText(), English(AllLanguages::menuNoVideo)) << "the tick keeps saying so";

  // A video watched to its reward pays one key and restarts the cooldown.
  dialog->CallReward(true);
  // The reward is called directly, as this network has no video to finish. It adds to the keys
  // held, 2 + 1 = 3, and saves them at once.
  EXPECT_EQ(core::Modules::totalKey, 3);
  EXPECT_EQ(store->GetString("SaveKey"), "3");
  EXPECT_EQ(dialog->textNumMenu->GetText(), "3");
  EXPECT_EQ(CooldownDialog::ElapsedSeconds("GetKey"), 0);
  // The button was open before the reward; with the elapsed time back at 0 it has to wait its 15 s
  // again.
  EXPECT_FALSE(dialog->allowClick);
}

TEST_F(CooldownTest, AFreeHoverboardPaysOneOrTwoUpToTheLimit) {
  auto* skis = e.CreateObject("GetSkis")->AddComponent<CooldownSkis>();
  Frame();
  // The amount varies from call to call, so the test repeats it and checks the range: from 5 the
  // stock must reach 6 or 7.
  for (int i = 0; i < 20; ++i) {
    core::Modules::totalSkis = 5;
    skis->CallReward(true);
    EXPECT_GE(core::Modules::totalSkis, 6);
    EXPECT_LE(core::Modules::totalSkis, 7);
  }
  core::Modules::totalSkis = 9999;
  skis->CallReward(true);
  // At the limit a reward adds nothing, so free hoverboards obey the same 9999 as bought ones.
  EXPECT_EQ(core::Modules::totalSkis, 9999);
}

}  // namespace
}  // namespace meta::test
