// The end of a run: the paid continuation, the welcome bonus, the settlement and the page after it,
// and the rewards paid during and after runs.

#include "CoreFixture.h"

#include "core/MessageBonusFirst.h"
#include "core/MessageSaveMe.h"
#include "platform/engine/Engine.h"
#include "platform/social/SocialNetwork.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace core::test {
using test::ProfileFixture;
using platform::engine::Object;

namespace {

// Each test starts from a freshly read profile with the main page open and the other three pages
// hidden. The tests then call the record's static functions or press the offer's buttons, and read
// the result from the record, the store and whichever page is active.
class GameOverTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // The profile is read before the fields further down are set, so the tests start from the
    // values chosen here, whatever the load put in the record.
    StartGame();
    // The loop runs over the addresses of the static pointers, so it can both fill each one and
    // recognise the main page, which is the one left active.
    for (Object** page : {&Modules::containMainGame, &Modules::containHighScore, &Modules::containOpenBox,
                          &Modules::containAchievement}) {
      *page = e.CreateObject("Page");
      (*page)->SetActive(page == &Modules::containMainGame);
    }
    Modules::bonusFirstBox = e.CreateObject("BonusFirst");
    Modules::bonusFirstBox->AddComponent<MessageBonusFirst>();
    Modules::bonusFirstBox->SetActive(false);
    Object* box = e.CreateObject("SaveMe");
    offer = box->AddComponent<MessageSaveMe>();
    // The in-run reward panel: child 1 holds the icon, the amount and the title.
    Modules::panelBonus = e.CreateObject("Bonus");
    // Background has to be made before Content: children are numbered in the order they are made,
    // and Content must become child 1.
    e.CreateObject("Background", Modules::panelBonus);
    Object* content = e.CreateObject("Content", Modules::panelBonus);
    e.CreateObject("Icon", content);
    amount = e.CreateObject("Amount", content)->AddComponent<platform::ui::Text>();
    e.CreateObject("Title", content)->AddComponent<platform::ui::Text>();
    Modules::panelBonus->SetActive(false);
    // The welcome bonus counts as given, so a run that ends goes straight to its settlement. The
    // welcome test sets this back to 0.
    Modules::bonusFirst = 1;
    Modules::timeSaveMe = 0;
    Modules::coinPlayer = Modules::totalMysteryBox = 0;
    Modules::scorePlayer = 0;
    Modules::runTimeShowInterstitial = 0;
    e.Frame(1.0 / 60);
  }
  void TearDown() override {
    // The scene objects belong to the engine member, which is destroyed after this step, so the
    // record drops its pointers while the objects still exist.
    Modules::ClearSceneReferences();
    ProfileFixture::TearDown();
  }
  // Which page the settlement opened.
  std::string PageShown() const {
    // The pages are asked in a fixed order and the first active one wins. An answer of "results"
    // therefore also proves that the other three are hidden.
    if (Modules::containMainGame->ActiveSelf()) return "main";
    if (Modules::containHighScore->ActiveSelf()) return "high score";
    if (Modules::containOpenBox->ActiveSelf()) return "mystery box";
    if (Modules::containAchievement->ActiveSelf()) return "results";
    return "none";
  }

  platform::engine::Engine e;
  MessageSaveMe* offer = nullptr;
  platform::ui::Text* amount = nullptr;
};

TEST_F(GameOverTest, EachContinuationOfARunCostsTwiceTheLast) {
  // 7 is the sum of the first three prices: 7 - 1 = 6, 6 - 2 = 4, 4 - 4 = 0. The fourth call finds
  // too few keys and returns false, which ends the loop.
  Modules::totalKey = 7;
  std::vector<int> keysLeft;
  while (Modules::HandleReborn()) keysLeft.push_back(Modules::totalKey);
  EXPECT_EQ(keysLeft, (std::vector<int>{6, 4, 0})) << "1, 2 then 4 keys; the exact price leaves 0";
  EXPECT_EQ(Modules::timeSaveMe, 3);
  EXPECT_EQ(store->GetString("SaveKey"), "0");
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::distanceEnemy, 2) << "the chaser starts far";

  // The status is set to over by hand because a paid continuation sets it to play; a refused one
  // must leave it as it was.
  Modules::statusGame = StatusGame::over;
  // Three continuations are already counted, so the price has doubled three times, 1 to 8, and 7
  // keys fall one short.
  Modules::totalKey = 7;
  EXPECT_FALSE(Modules::HandleReborn()) << "8 keys are due";
  EXPECT_EQ(Modules::totalKey, 7) << "nothing changes without enough keys";
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  Modules::ResetGame();
  EXPECT_EQ(MessageSaveMe::Price(), 1) << "a new run starts again at 1 key";
}

TEST_F(GameOverTest, TheSettlementBanksTheCoinsAndOpensTheNextPage) {
  struct Case {
    float score;
    int mysteryBoxes;
    const char* page;
    int bestAfter;
  };
  // The best score is 100 before each row. 250 beats it and opens the high-score page even with 2
  // boxes waiting; 100 merely equals it, so the boxes decide between the box page and the results;
  // 40 leaves the best at 100.
  for (const Case& c : {Case{250, 0, "high score", 250}, Case{250, 2, "high score", 250}, Case{100, 0, "results", 100},
                        Case{100, 3, "mystery box", 100}, Case{40, 0, "results", 100}}) {
    SCOPED_TRACE("score " + std::to_string(c.score) + ", boxes " + std::to_string(c.mysteryBoxes));
    // Every row puts the totals back, because the settlement changes them: without this the second
    // row would start with 45 coins and a best of 250.
    Modules::totalScore = 100;
    Modules::totalCoin = 10;
    Modules::coinPlayer = 35;
    Modules::scorePlayer = c.score;
    Modules::totalMysteryBox = c.mysteryBoxes;
    Modules::nextPageOpenBox = "";
    // The row before left another page open, so the main page is shown again and the others hidden
    // before the next settlement.
    Modules::containMainGame->SetActive(true);
    for (Object* p : {Modules::containHighScore, Modules::containOpenBox, Modules::containAchievement}) p->SetActive(false);
    Modules::HandleGameOver();
    EXPECT_EQ(PageShown(), c.page);
    EXPECT_EQ(Modules::totalCoin, 45);
    EXPECT_EQ(store->GetString("SaveCoin"), "45");
    EXPECT_EQ(Modules::totalScore, c.bestAfter) << "only a strictly higher score is a new best";
    EXPECT_TRUE(Modules::showScorePlay);
    if (std::string(c.page) == "mystery box") {
      EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    }
  }
  // The last three rows had a best of 100 in memory, yet the stored value is still the 250 of the
  // second row: a run without a new best does not write the score.
  EXPECT_EQ(store->GetString("SaveScore"), "250");
}

TEST_F(GameOverTest, TheFirstRunEverEndsWithTheWelcomeBonusOnce) {
  Modules::bonusFirst = 0;
  Modules::totalCoin = 20;
  // Opening the offer and clicking outside it declines the continuation, which ends the run and
  // pays the bonus: 20 + 5000 = 5020. The run itself collected no coins, so the settlement adds
  // nothing to that.
  offer->StartShowMessage();
  offer->PanelOutsideClick();
  EXPECT_EQ(Modules::totalCoin, 5020);
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"}));
  EXPECT_TRUE(Modules::bonusFirstBox->ActiveSelf());
  EXPECT_EQ(PageShown(), "main") << "the run is settled when the welcome dialog closes";
  Modules::bonusFirstBox->GetComponent<MessageBonusFirst>()->ButtonCloseBox();
  EXPECT_FALSE(Modules::bonusFirstBox->ActiveSelf());
  EXPECT_EQ(PageShown(), "results");

  StartGame();  // the next start of the game reads the bonus as given
  EXPECT_EQ(Modules::bonusFirst, 1);
  // Starting the game again resets the record but not the scene, so the pages and the offer's box
  // are put back by hand for a second run.
  Modules::containMainGame->SetActive(true);
  Modules::containAchievement->SetActive(false);
  offer->GetObject().SetActive(true);
  offer->StartShowMessage();
  offer->PanelOutsideClick();
  // The restart set the coins to 0 before reading the profile, so 5020 also shows that the first
  // bonus was stored.
  EXPECT_EQ(Modules::totalCoin, 5020) << "given once per installation";
  EXPECT_EQ(PageShown(), "results");
}

TEST_F(GameOverTest, TheOfferRunsThreeSecondsOfGameTimeThenSettles) {
  offer->StartShowMessage();
  // The limit is counted in fixed steps: 150 steps for 3 seconds is 50 steps a second.
  EXPECT_EQ(offer->totalTime, 150);
  platform::engine::Time::SetTimeScale(0);
  for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(offer->tunTime, 0) << "no time passes while the game stands still";
  platform::engine::Time::SetTimeScale(1);
  // The steps are called directly, with no engine frames in between, so their number is exact: 150
  // reach the limit and the 151st closes the offer.
  for (int i = 0; i < 150; ++i) offer->FixedUpdate();
  EXPECT_TRUE(offer->GetObject().ActiveSelf()) << "still open on its last step";
  EXPECT_EQ(PageShown(), "main");
  offer->FixedUpdate();
  EXPECT_FALSE(offer->mesShow);
  EXPECT_FALSE(offer->GetObject().ActiveSelf());
  EXPECT_EQ(PageShown(), "results");
  offer->ButtonSaveMeClick();
  EXPECT_EQ(Modules::timeSaveMe, 0) << "no continuation once the time is up";
}

TEST_F(GameOverTest, InRunRewardsRoundCoinsAndRespectTheCaps) {
  struct Case {
    int kind, value, paid;
  };
  // Coins go to the nearest hundred and a half goes to the even one: 1.5 gives 200, 2.5 also gives
  // 200, 3.5 gives 400. 40 would round to 0, but the least paid is 100. Keys are paid as given.
  for (const Case& c : {Case{0, 149, 100}, Case{0, 150, 200}, Case{0, 250, 200}, Case{0, 350, 400}, Case{0, 40, 100},
                        Case{1, 3, 3}}) {
    Modules::totalCoin = Modules::totalKey = 0;
    Modules::BonusMissionsChallenge(c.kind, "", c.value, {});
    EXPECT_EQ(c.kind == 0 ? Modules::totalCoin : Modules::totalKey, c.paid) << c.value;
    EXPECT_EQ(amount->GetText(), "x" + std::to_string(c.paid));
  }
  EXPECT_TRUE(Modules::panelBonus->ActiveSelf());
  // 6 + 3 would be 9, but boosters stop at 7; below, 9 + 5 head starts stop at 10.
  Modules::totalScoreBooster = 6;
  Modules::BonusMissionsChallenge(4, "", 3, {});
  EXPECT_EQ(Modules::totalScoreBooster, 7);
  EXPECT_EQ(store->GetString("SaveScoreBooster"), "7");
  Modules::totalHeadStart = 9;
  Modules::BonusMissionsChallenge(3, "", 5, {});
  EXPECT_EQ(Modules::totalHeadStart, 10);
}

TEST_F(GameOverTest, FixedRewards) {
  Modules::totalKey = 0;
  Modules::itemBonusViewAds = "Key";
  // Five calls make a varying amount visible: the sum is 5 if each call pays one key.
  for (int i = 0; i < 5; ++i) Modules::RewardKeysSkis();
  EXPECT_EQ(Modules::totalKey, 5) << "always exactly one key";
  Modules::itemBonusViewAds = "Skis";
  Modules::totalSkis = 0;
  Modules::RewardKeysSkis();
  EXPECT_GE(Modules::totalSkis, 1);
  EXPECT_LE(Modules::totalSkis, 2);
  // 9 + 4 x 3 = 21, well past the 10 at which the in-run reward stops.
  Modules::totalHeadStart = 9;
  for (int i = 0; i < 4; ++i) Modules::HeadStart();
  EXPECT_EQ(Modules::totalHeadStart, 21) << "the head-start reward has no cap";
  EXPECT_FALSE(Modules::CheckReceivedFB());
  Modules::RewardShareFB();
  Modules::RewardShareFB();
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"}));
  EXPECT_TRUE(Modules::CheckReceivedFB());
}

// A network that keeps what it was asked to share and answers when the test says.
class RecordingNetwork : public platform::social::SocialNetwork {
 public:
  // The handler is kept and not called here, so a test can look at the record between the request
  // and its answer. A second share would replace the first one's handler.
  void ShareLink(const std::string& l, const std::string& t, const std::string& d, const std::string& p,
                 std::function<void(const platform::social::ShareResult&)> handler) override {
    link = l, title = t, description = d, picture = p, done = std::move(handler);
  }
  std::string link, title, description, picture;
  std::function<void(const platform::social::ShareResult&)> done;
};

TEST_F(GameOverTest, SharingTheBestScoreGivesTheShareRewardWhateverTheOutcome) {
  RecordingNetwork network;
  // The record is given a pointer to a local object, so it must be set back to null before the
  // test ends; the second half does so.
  Modules::SetSocialNetwork(&network);
  Modules::linkChange = "https://example.invalid/go?to=";
  Modules::linkStoreGame = "store";
  Modules::linkIconGame = "https://example.invalid/icon.png";
  // The fraction is there to show that the post carries a whole number, 4321.
  Modules::totalScore = 4321.4f;
  Modules::indexLanguage = 0;
  Modules::ClickShareFB();
  EXPECT_EQ(network.link, "https://example.invalid/go?to=store");
  EXPECT_EQ(network.title, "Wendrifax");
  EXPECT_EQ(network.description, meta::AllLanguages::menuInforDetail[0] + ". " + meta::AllLanguages::menuInforStart[0] + " 4321 " +
                                     meta::AllLanguages::menuInforEnd[0]);
  EXPECT_EQ(network.picture, "https://example.invalid/icon.png");
  EXPECT_FALSE(Modules::CheckReceivedFB()) << "nothing until the share has ended";
  network.done({false, "cancelled"});
  EXPECT_TRUE(Modules::CheckReceivedFB());
  EXPECT_EQ(store->GetString("SaveHeroUnlock"), "001;002");

  // The build without a social network hands the post to the device's share sheet; a failed share
  // still gives the character.
  Modules::SetSocialNetwork(nullptr);
  // The character is taken away again, since otherwise the check would already be true before the
  // second share is answered.
  Modules::listHeroUnlock = {"001"};
  Modules::ClickShareFB();
  ASSERT_EQ(device.shares.size(), 1u);
  EXPECT_EQ(device.shares[0].subject, "Wendrifax");
  EXPECT_EQ(device.shares[0].text, network.description + "\nhttps://example.invalid/go?to=store");
  EXPECT_FALSE(Modules::CheckReceivedFB()) << "nothing until the share has ended";
  device.FinishShare({false, platform::device::ShareChannel::None, "no clipboard"});
  EXPECT_TRUE(Modules::CheckReceivedFB());
  Modules::linkChange = Modules::linkStoreGame = Modules::linkIconGame = "";
}

}  // namespace
}  // namespace core::test
