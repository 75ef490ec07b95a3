// The end of a run and its rewards: the paid continuation, the welcome bonus, the settlement, the
// in-run rewards and banners, and the fixed rewards of advertisements, cooldowns and sharing.

#include "core/Modules.h"

#include "core/MessageSaveMe.h"
#include "core/PageMainGame.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "meta/ShareAndRate.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/device/ShareOutcome.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/social/SocialNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/HeroController.h"
#include "scenery/Gradient.h"
#include "track/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace core {
namespace {

// An exact string match by linear scan. The reward functions test it before adding to an unlock
// list, so a code is not stored twice.
bool Contains(const std::vector<std::string>& list, const std::string& code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

// The cap applies to the sum, not to the amount added: 9 + 3 with a cap of 10 gives 10, and the
// surplus is dropped.
int AddCapped(int total, int amount, int cap) { return std::min(total + amount, cap); }

// A whole number n with round(range.x) <= n < round(range.y).
int DrawFrom(platform::engine::Vector2 range) {
  // The upper end is left out, so {1, 3} draws 1 or 2 and {1, 2} gives 1. An empty or reversed
  // range returns its low end without a draw.
  const int low = platform::engine::RoundToInt(range.x), high = platform::engine::RoundToInt(range.y);
  return high > low ? platform::engine::Random::RangeInt(low, high) : low;
}

// A null parent or a missing child gives nullptr, as TextOf does for a null object, so lookups can
// be nested and tested once at the end.
platform::engine::Object* ChildOf(platform::engine::Object* o, size_t index) {
  return o && index < o->ChildCount() ? o->Child(index) : nullptr;
}

platform::ui::Text* TextOf(platform::engine::Object* o) { return o ? o->GetComponent<platform::ui::Text>() : nullptr; }

}  // namespace

// A page's controller lives on its child "MainCamera"; a page without one is started on itself.
void Modules::OpenPage(platform::engine::Object* page) {
  // The main page is hidden even when `page` is null, since this comes before the null check.
  if (containMainGame) containMainGame->SetActive(false);
  if (!page) return;
  page->SetActive(true);
  platform::engine::Object* controller = page->FindChild("MainCamera");
  (controller ? controller : page)->SendMessage("CallStart", {}, false);
}

void Modules::BackToMenu(platform::engine::Object* page, bool play) {
  // Set before the status test because the path after a run never reaches CheckTapNow; there this
  // flag is the only trace of the player's wish to play.
  if (play) autoTapPlay = true;
  if (containMainGame) containMainGame->SetActive(true);
  if (page) page->SetActive(false);
  // Either page will do here, as it only serves to reach the engine; with both null there is
  // nothing to search and the function ends.
  platform::engine::Object* any = containMainGame ? containMainGame : page;
  auto* main = any ? any->GetEngine().FindComponentOfType<PageMainGame>(true) : nullptr;
  if (!main) return;
  if (statusGame == StatusGame::over) {
    main->ResetGame();  // which also preloads an interstitial
    return;
  }
  if (meta::ADSController::Instance) meta::ADSController::Instance->RequestInterstitial(false);
  if (play) main->CheckTapNow();
}

// ---- continuing after a crash ----

bool Modules::HandleReborn() {
  // The price is read before ContinueRun, because RebornGame raises timeSaveMe, on which the price
  // depends. At 2^timeSaveMe, a run begun with 3 keys pays 1, then 2, and is refused the third
  // time at 4.
  const int price = MessageSaveMe::Price();
  if (totalKey < price) return false;
  totalKey -= price;
  SaveKey();
  ContinueRun();
  return true;
}

// No keys are taken, yet the continuation still counts in timeSaveMe, so a later paid one in the
// same run costs more.
void Modules::Revive() { ContinueRun(); }

void Modules::ContinueRun() {
  auto* hero = mainCharacter ? mainCharacter->GetComponent<runner::HeroController>() : nullptr;
  // ResetItemUse comes first, while the use flags still describe the interrupted run; RebornGame
  // then clears them all.
  if (hero) hero->ResetItemUse();
  RebornGame();
  if (hero) hero->ReStart();
  if (parReborn) parReborn->Play();
  PlayAudioClipFree(audioParReborn, false);
  if (hero) hero->ClearRoadAround();
  if (platform::engine::Engine* engine = platform::engine::Engine::CurrentOrNull()) {
    if (auto* chaser = engine->FindComponentOfType<track::EnemyController>()) chaser->ReStart(false);
  }
  // Written last, once the hero is restarted, the road cleared and the chaser reset, so that none
  // of those steps has the final say on the hero's status.
  if (hero) hero->statusHero = runner::StatusHero::run;
}

// Clears the power-up flags and the crash effects but leaves scorePlayer, coinPlayer and
// totalMysteryBox alone, so the run goes on with what it had earned.
void Modules::RebornGame() {
  statusGame = StatusGame::play;
  speedAddMoreUse = 1;
  useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
  distanceEnemy = 2;
  ++timeSaveMe;
  if (panelCrackGlass) panelCrackGlass->SetActive(false);
  runGameOverEffect = false;
  getPointFirst = false;
}

// ---- the end of a run ----

void Modules::ShowBonusFirst() {
  // Nothing here tests bonusFirst, so the caller must do so: a second call would pay the 5000
  // coins again, while the board is added only if missing.
  totalCoin += 5000;
  SaveCoin();
  if (!Contains(listSkisUnlock, codeSkisReward)) {
    listSkisUnlock.push_back(codeSkisReward);
    SaveListSkisUnlock();
  }
  bonusFirst = 1;
  SaveBonusWinFirst();
  if (bonusFirstBox) {
    bonusFirstBox->SetActive(true);
    if (auto* animator = bonusFirstBox->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  }
}

void Modules::HandleGameOver() {
  CheckShowAds();
  UpdateIndexRunTerrain();
  showScorePlay = true;
  // coinPlayer is not cleared here, so this must run once per run; a second call before the reset
  // would bank the same coins again.
  totalCoin += coinPlayer;
  SaveCoin();
  // Only a strictly higher score is a record; an equal one falls through to the other pages. A
  // record also goes ahead of mystery boxes, whose count is left untouched here.
  if (scorePlayer > totalScore) {
    totalScore = scorePlayer;
    SaveScore();
    OpenPage(containHighScore);
  } else if (totalMysteryBox > 0) {
    nextPageOpenBox = "ShowAchievement";
    OpenPage(containOpenBox);
  } else {
    OpenPage(containAchievement);
  }
}

// ---- rewards during a run ----

int Modules::RoundCoinBonus(int valueBonus) {
  // The floor is applied first, so 40 pays 100. Ties go to the even hundred: 250 becomes 2.5, then
  // 2, and pays 200, while 350 becomes 3.5, then 4, and pays 400.
  const int atLeast = std::max(valueBonus, 100);
  return static_cast<int>(platform::engine::RoundHalfEven(static_cast<double>(atLeast) / 100.0)) * 100;
}

// Pays the reward and fills the bonus panel. The panel lookups all tolerate null, so the payment
// and its save go ahead even when no panel is registered.
void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, platform::engine::Vector3) {
  platform::engine::Object* content = ChildOf(panelBonus, 1);
  if (panelBonus) panelBonus->SetActive(true);
  if (platform::engine::Object* titleText = ChildOf(content, 2)) {
    titleText->SetActive(!title.empty());
    if (platform::ui::Text* text = TextOf(titleText); text && !title.empty()) {
      text->SetText(title);
      meta::LanguageText::SetFont(text, true, indexLanguage);
    }
  }
  // The amount shown on the panel. Only coins change it, because they are rounded: a bonus of 250
  // is paid and shown as 200.
  int paid = valueBonus;
  bool rebuildButtons = false;
  switch (indexBonus) {
    case 0:
      paid = RoundCoinBonus(valueBonus);
      totalCoin += paid;
      SaveCoin();
      break;
    case 1:
      totalKey += valueBonus;
      SaveKey();
      break;
    case 2:
      totalSkis = AddCapped(totalSkis, valueBonus, maxHoverboard);
      SaveSkis();
      break;
    case 3:
      totalHeadStart = AddCapped(totalHeadStart, valueBonus, maxHeadstart);
      SaveHeadStart();
      rebuildButtons = true;
      break;
    case 4:
      totalScoreBooster = AddCapped(totalScoreBooster, valueBonus, maxScorebooster);
      SaveScoreBooster();
      rebuildButtons = true;
      break;
    default: break;
  }
  // Done after the switch, so the main page rebuilds its buy buttons from totals that are already
  // updated and saved. Only head starts and score boosters ask for it.
  if (rebuildButtons) {
    if (platform::engine::Engine* engine = platform::engine::Engine::CurrentOrNull()) {
      if (auto* page = engine->FindComponentOfType<PageMainGame>(true)) page->ReCreateButtonItemBuys();
    }
  }
  if (platform::engine::Object* icon = ChildOf(content, 0)) {
    if (auto* image = icon->GetComponent<platform::ui::Image>()) {
      // The icons belong to the resource holder; the picture only borrows one. Without one the
      // picture is not drawn: a picture with no icon is a white square.
      platform::render::Sprite* sprite = indexBonus >= 0 && indexBonus < static_cast<int>(listIconBonus.size())
                                   ? listIconBonus[static_cast<size_t>(indexBonus)]
                                   : nullptr;
      // The empty deleter lets the image hold a shared pointer without ever destroying the sprite,
      // so the sprite must outlive its use by the image.
      image->SetSprite(sprite ? std::shared_ptr<platform::render::Sprite>(sprite, [](platform::render::Sprite*) {}) : nullptr);
      image->SetEnabled(sprite != nullptr);
    }
  }
  if (platform::ui::Text* amount = TextOf(ChildOf(content, 1))) amount->SetText("x" + std::to_string(paid));
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
  if (!panelTextEffectBonus) return;
  // A banner of type 0 or 1 still on screen is not interrupted, and the new message is dropped.
  // Any other type, including the initial 2, gives way at once.
  if (panelTextEffectBonus->ActiveInHierarchy() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
  panelTextEffectBonus->SetActive(true);
  platform::engine::Object* content = ChildOf(panelTextEffectBonus, 1);
  for (size_t line = 0; line < 2; ++line) {
    platform::engine::Object* o = ChildOf(content, line);
    meta::LanguageText::Set(TextOf(o), line == 0 ? meta::AllLanguages::playBonus : meta::AllLanguages::playRoad, true);
    if (auto* gradient = o ? o->GetComponent<scenery::Gradient>() : nullptr) gradient->SetEndColor({1, 0.59f, 0, 1});
  }
  if (auto* animation = panelTextEffectBonus->GetComponent<platform::animation::Animation>()) animation->Play("TextEffectBonusRoadRun");
  // Recorded only for a banner that was really started; a dropped message returns earlier and
  // leaves the type of the visible one in place.
  oldTypeMessage = typeMessage;
}

void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
  if (!panelTextEffectWinLose) return;
  panelTextEffectWinLose->SetActive(true);
  platform::engine::Object* content = ChildOf(panelTextEffectWinLose, 1);
  if (platform::ui::Text* result = TextOf(ChildOf(content, 0))) {
    meta::LanguageText::Set(result, typeMessage == 1 ? meta::AllLanguages::playYouLose : meta::AllLanguages::playYouWin, true);
    const platform::engine::Color colour = typeMessage == 1 ? platform::engine::Color{1, 0, 0, 1} : platform::engine::Color{0, 1, 0, 1};
    // The result's gradient ends in the result's colour; a plain text takes the colour itself.
    if (auto* gradient = result->GetObject().GetComponent<scenery::Gradient>()) gradient->SetEndColor(colour);
    else result->SetColor(colour);
  }
  platform::engine::Object* title = ChildOf(content, 1);
  platform::engine::Object* bonus = ChildOf(content, 2);
  // Title and amount appear together or not at all: a title with a bonus of 0, or a bonus without
  // a title, hides both lines.
  const bool paid = !textTitle.empty() && valueBonus >= 1;
  if (title) title->SetActive(paid);
  if (bonus) bonus->SetActive(paid);
  if (paid) {
    if (platform::ui::Text* t = TextOf(title)) t->SetText(textTitle);
    if (platform::ui::Text* t = TextOf(bonus)) {
      t->SetText("+" + std::to_string(valueBonus) + " " + meta::AllLanguages::Pick(meta::AllLanguages::playCoins, indexLanguage));
    }
    // Only shown: the win bonus was paid when its stage was saved (RunEffectViewEnemy::StartView).
  }
  if (auto* animation = panelTextEffectWinLose->GetComponent<platform::animation::Animation>()) animation->Play("TextEffectWinLoseRun");
}

// ---- fixed rewards ----

void Modules::Reward_Board() {
  // The board total stops at maxHoverboard, so 9997 becomes 9999. The coin and key rewards below
  // have no such limit.
  totalSkis = AddCapped(totalSkis, 5, maxHoverboard);
  SaveSkis();
}

void Modules::Reward_Coins() {
  totalCoin += 500;
  SaveCoin();
}

void Modules::Reward_Key() {
  totalKey += 5;
  SaveKey();
}

void Modules::HeadStart() {
  totalHeadStart += 3;
  SaveHeadStart();
}

void Modules::RewardKeysSkis() {
  // itemBonusViewAds chooses the reward, and a value other than "Skis" or "Key" pays nothing. With
  // the default ranges it is 1 or 2 boards, or 1 key.
  if (itemBonusViewAds == "Skis") {
    totalSkis = AddCapped(totalSkis, DrawFrom(numberSkisBonus), maxHoverboard);
    SaveSkis();
  } else if (itemBonusViewAds == "Key") {
    totalKey += DrawFrom(numberKeyBonus);
    SaveKey();
  }
}

namespace {
// Not owned: whoever sets it must keep the network alive while it is registered here. Null sends
// sharing to the device's share sheet.
platform::social::SocialNetwork* socialNetwork = nullptr;
}  // namespace

void Modules::SetSocialNetwork(platform::social::SocialNetwork* network) { socialNetwork = network; }

// Callers get a usable reference even with no network set. The fallback is a function-local
// static, so the reference stays valid after the return.
platform::social::SocialNetwork& Modules::SocialNetworkInUse() {
  static platform::social::NoSocialNetwork none;
  return socialNetwork ? *socialNetwork : none;
}

void Modules::ClickShareFB() {
  const auto text = [](const meta::AllLanguages::TextList& list) { return meta::AllLanguages::Pick(list, indexLanguage); };
  const std::string link = linkChange + linkStoreGame;
  const std::string description = text(meta::AllLanguages::menuInforDetail) + ". " + text(meta::AllLanguages::menuInforStart) + " " +
                                  std::to_string(std::lround(totalScore)) + " " + text(meta::AllLanguages::menuInforEnd);
  // The post as the player would copy it by hand when nothing took it.
  const std::string post = description + "\n" + link;
  // The pointer is tested directly, not through SocialNetworkInUse, because null must select the
  // share sheet below.
  if (socialNetwork) {
    // `post` is captured by value, so the callback stays valid even if it runs after this function
    // has returned and its locals are gone.
    socialNetwork->ShareLink(link, "Wendrifax", description, linkIconGame, [post](const platform::social::ShareResult& result) {
      RewardShareFB();
      meta::ShareAndRate::ShowOutcome(result.shared, result.message, post);
    });
    return;
  }
  // Without a social network the post goes out through the device's share sheet.
  meta::ShareAndRate::ShareText("Wendrifax", post, [](const platform::device::ShareOutcome&) { RewardShareFB(); });
}

void Modules::RewardShareFB() {
  // Makes repeated shares harmless: the hero is unlocked and saved the first time, and later calls
  // change nothing.
  if (Contains(listHeroUnlock, codeHeroReward)) return;
  listHeroUnlock.push_back(codeHeroReward);
  SaveListHeroUnlock();
}

// There is no separate flag for the share reward; the unlock list itself is the record, so owning
// the hero by whatever route counts as received.
bool Modules::CheckReceivedFB() { return Contains(listHeroUnlock, codeHeroReward); }
}  // namespace core
