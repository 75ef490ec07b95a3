/*
 * Fills the results page, keeps its buttons and tabs working and reports its state for the dump.
 * CallStart is the entry: it reads showScorePlay once to choose between a run's figures and the
 * totals, sets every display from that choice, clears the flag and starts the routine that loads
 * the lists. From then on Update drives the network by polling, while the two List records hold
 * what arrived, for the display and the reports alike. OnDisable undoes whatever runs over time,
 * so each opening has to go through CallStart again.
 */
#include "online/PageAchievement.h"

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/HeroShowcase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/EffectUpScore.h"
#include "runner/HeroController.h"

#include <string>
#include <utility>

namespace online {
namespace {

void CountUp(platform::ui::Text* text, int value) { runner::EffectUpScore::CountUp(text, static_cast<float>(value)); }

// Accepts null, so a scene that leaves a reference unset simply skips that step.
void SetActive(platform::engine::Object* o, bool value) {
  if (o) o->SetActive(value);
}

}  // namespace

// Publishes methods, references and values under string names. The strings are separate from the
// C++ identifiers, so renaming a member does not rename its entry.
void PageAchievement::Register(platform::engine::ClassBuilder<PageAchievement>& b) {
  b.Method("CallStart", &PageAchievement::CallStart);
  b.Method("ChangeAllLanguage", &PageAchievement::ChangeAllLanguage);
  b.Method("ClickTabFriend", &PageAchievement::ClickTabFriend);
  b.Method("ClickTabCountry", &PageAchievement::ClickTabCountry);
  b.Method("ClickTabMultiplayer", &PageAchievement::ClickTabMultiplayer);
  b.Method("DoubleCoins", &PageAchievement::DoubleCoins);
  b.Method("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin);
  b.Method("ButtonPlay", &PageAchievement::ButtonPlay);
  b.Method("ButtonHome", &PageAchievement::ButtonHome);
  b.Method("ButtonShop", &PageAchievement::ButtonShop);
  // The first entry spells out std::pair and thereby fixes the type for the bare braces after it.
  // All members in one loop must therefore share a type, which is why texts and objects have
  // separate loops.
  for (auto [name, member] : {std::pair{"textKey", &PageAchievement::textKey}, {"textCoin", &PageAchievement::textCoin},
                              {"textHighScore", &PageAchievement::textHighScore},
                              {"textHighCoin", &PageAchievement::textHighCoin}, {"fbName", &PageAchievement::fbName},
                              {"fbScore", &PageAchievement::fbScore}, {"fbIndex", &PageAchievement::fbIndex},
                              {"textDoubleCoin", &PageAchievement::textDoubleCoin},
                              {"textPlay", &PageAchievement::textPlay}, {"textHome", &PageAchievement::textHome},
                              {"textShop", &PageAchievement::textShop}, {"textScore", &PageAchievement::textScore},
                              {"textNoName", &PageAchievement::textNoName},
                              {"textTopFriendA", &PageAchievement::textTopFriendA},
                              {"textTopCountryA", &PageAchievement::textTopCountryA},
                              {"textTopMultiplayerA", &PageAchievement::textTopMultiplayerA},
                              {"textLoginFB", &PageAchievement::textLoginFB},
                              {"textNoteBonus", &PageAchievement::textNoteBonus},
                              {"textLoadingA", &PageAchievement::textLoadingA},
                              {"textLoadingC", &PageAchievement::textLoadingC},
                              {"textLoadingD", &PageAchievement::textLoadingD}}) {
    b.Ref(name, member);
  }
  for (auto [name, member] : {std::pair{"doubleCoin", &PageAchievement::doubleCoin},
                              {"listTempCountry", &PageAchievement::listTempCountry},
                              {"listTempMultiplayer", &PageAchievement::listTempMultiplayer},
                              {"parentListFriend", &PageAchievement::parentListFriend},
                              {"parentListCountry", &PageAchievement::parentListCountry},
                              {"parentListMultiplayer", &PageAchievement::parentListMultiplayer},
                              {"panelFBLogin", &PageAchievement::panelFBLogin},
                              {"panelLoadingA", &PageAchievement::panelLoadingA},
                              {"panelLoadingC", &PageAchievement::panelLoadingC},
                              {"panelLoadingD", &PageAchievement::panelLoadingD},
                              {"buttonShop", &PageAchievement::buttonShop},
                              {"stageHero", &PageAchievement::stageHero}}) {
    b.Ref(name, member);
  }
  // Colours, points, numbers and flags are held by value, so they go through Field instead of Ref.
  b.Field("colorBlinkCoinA", &PageAchievement::colorBlinkCoinA);
  b.Field("colorBlinkCoinB", &PageAchievement::colorBlinkCoinB);
  b.Field("colorBlinkTextA", &PageAchievement::colorBlinkTextA);
  b.Field("colorBlinkTextB", &PageAchievement::colorBlinkTextB);
  b.Field("colorTab", &PageAchievement::colorTab);
  b.Field("colorTabSelected", &PageAchievement::colorTabSelected);
  b.Field("pointListCountry", &PageAchievement::pointListCountry);
  b.Field("pointListMultiplayer", &PageAchievement::pointListMultiplayer);
  b.Field("pointShowHero", &PageAchievement::pointShowHero);
  b.Field("scaleShowHero", &PageAchievement::scaleShowHero);
  b.Field("statusPost", &PageAchievement::statusPost);
  b.Field("requestTime", &PageAchievement::requestTime);
  b.Field("maxTime", &PageAchievement::maxTime);
}

// Written by hand so that a copy takes settings but no running state. Members missing from the
// list get the defaults of the class: mainCharacter and the built panels are null, both lists are
// empty and loading, and uploading is false. A new scene setting has to be added here too, or
// copies will silently lose it.
PageAchievement::PageAchievement(const PageAchievement& other)
    : platform::engine::Behaviour<PageAchievement>(other),
      textKey(other.textKey), textCoin(other.textCoin), textHighScore(other.textHighScore),
      textHighCoin(other.textHighCoin), fbName(other.fbName), fbScore(other.fbScore), fbIndex(other.fbIndex),
      doubleCoin(other.doubleCoin), textDoubleCoin(other.textDoubleCoin), colorBlinkCoinA(other.colorBlinkCoinA),
      colorBlinkCoinB(other.colorBlinkCoinB), colorBlinkTextA(other.colorBlinkTextA),
      colorBlinkTextB(other.colorBlinkTextB), colorTab(other.colorTab), colorTabSelected(other.colorTabSelected),
      listTempCountry(other.listTempCountry),
      listTempMultiplayer(other.listTempMultiplayer), parentListFriend(other.parentListFriend),
      parentListCountry(other.parentListCountry), parentListMultiplayer(other.parentListMultiplayer),
      pointListCountry(other.pointListCountry), pointListMultiplayer(other.pointListMultiplayer),
      panelFBLogin(other.panelFBLogin), panelLoadingA(other.panelLoadingA), panelLoadingC(other.panelLoadingC),
      panelLoadingD(other.panelLoadingD), buttonShop(other.buttonShop), stageHero(other.stageHero),
      pointShowHero(other.pointShowHero), scaleShowHero(other.scaleShowHero), textPlay(other.textPlay),
      textHome(other.textHome), textShop(other.textShop), textScore(other.textScore), textNoName(other.textNoName),
      textTopFriendA(other.textTopFriendA), textTopCountryA(other.textTopCountryA),
      textTopMultiplayerA(other.textTopMultiplayerA), textLoginFB(other.textLoginFB),
      textNoteBonus(other.textNoteBonus), textLoadingA(other.textLoadingA), textLoadingC(other.textLoadingC),
      textLoadingD(other.textLoadingD), requestTime(other.requestTime), maxTime(other.maxTime) {}

// Registers two report sections as callbacks. They read the page when a report is made, not now,
// so they show its state at that moment.
void PageAchievement::Awake() {
  platform::engine::StateReport::SetSection("achievement", [this] {
    // An unset text reports as an empty string.
    const auto text = [](const platform::ui::Text* t) { return t ? t->GetText() : std::string(); };
    const auto state = [](ListState s) {
      return s == ListState::Shown ? "shown" : s == ListState::NoContent ? "noContent" : "loading";
    };
    return platform::data::Json{{"shown", Showing()},
                          {"statusPost", statusPost},
                          {"country", state(country.state)},
                          {"multiplayer", state(multiplayer.state)},
                          {"loginOffer", panelFBLogin && panelFBLogin->ActiveSelf()},
                          {"shopButton", buttonShop && buttonShop->ActiveSelf()},
                          {"score", text(textHighScore)},
                          {"coins", text(textHighCoin)},
                          {"play", text(textPlay)},
                          {"home", text(textHome)},
                          {"doubleCoin", text(textDoubleCoin)},
                          {"loadingCountry", text(textLoadingC)},
                          {"loadingMultiplayer", text(textLoadingD)},
                          {"hero", HeroShowcase::Report(mainCharacter)},
                          {"avatars", {{"country", AvatarReport(country)}, {"multiplayer", AvatarReport(multiplayer)}}}};
  });
  platform::engine::StateReport::SetSection("results", [this] {
    // With no line in either list the section is a null value instead of two empty arrays.
    if (country.lines.empty() && multiplayer.lines.empty()) return platform::data::Json();
    return platform::data::Json{{"country", ListReport(country)}, {"multiplayer", ListReport(multiplayer)}};
  });
}

// The callbacks from Awake hold this, so they must be gone before the page is.
void PageAchievement::OnDestroy() {
  platform::engine::StateReport::RemoveSection("achievement");
  platform::engine::StateReport::RemoveSection("results");
}

void PageAchievement::OnDisable() {
  // Without an argument this cancels every delayed call of the page, including the blinking of the
  // double-coins button.
  CancelInvoke();
  avatarQueue.clear();  // pictures load only while the page shows
  // Reset by hand, since a stopped routine can no longer do it.
  loadingAvatars = false;
  uploading = false;  // hiding the page stopped its routines; an upload in flight is settled by the next one
}

// Requests make progress through these polls. The back key counts only while the page is visible
// and takes the same path as the Home button, sound included.
void PageAchievement::Update() {
  http.Poll();
  avatars.Poll();
  if (platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape) && Showing()) ButtonHome();
}

// The page's container decides when there is one; otherwise the object's own state does.
// ActiveInHierarchy also takes hidden parents into account.
bool PageAchievement::Showing() const {
  return core::Modules::containAchievement ? core::Modules::containAchievement->ActiveInHierarchy() : GetObject().ActiveInHierarchy();
}

// Per line: the size of its loaded picture, or null while it shows the template's.
platform::data::Json PageAchievement::AvatarReport(const List& list) {
  // Starts as an explicit array, so a list without pictures reports as [] and not as null. Two
  // lines of which only the first has a 50 x 50 picture give [[50,50],null].
  platform::data::Json sizes = platform::data::Json::array();
  for (const auto& picture : list.avatars) {
    sizes.push_back(picture ? platform::data::Json::array({picture->Width(), picture->Height()}) : platform::data::Json());
  }
  return sizes;
}

platform::data::Json PageAchievement::ListReport(const List& list) const {
  platform::data::Json lines = platform::data::Json::array();
  // The index counts from zero and the report from one, so the line with index 0 is reported as
  // place 1.
  for (const auto& line : list.lines) lines.push_back({line.index + 1, line.name, line.score});
  return lines;
}

void PageAchievement::ChangeAllLanguage() {
  meta::LanguageText::Set(textPlay, meta::AllLanguages::menuPlay, true);
  meta::LanguageText::Set(textHome, meta::AllLanguages::playGoHome, true);
  meta::LanguageText::Set(textShop, meta::AllLanguages::menuShop, true);
  meta::LanguageText::Set(textScore, meta::AllLanguages::topScore, true);
  meta::LanguageText::Set(textDoubleCoin, meta::AllLanguages::topDoubleCoin, true);
  meta::LanguageText::Set(textNoName, meta::AllLanguages::topNoName, true);
  meta::LanguageText::Set(textTopFriendA, meta::AllLanguages::topTopFriend, true);
  meta::LanguageText::Set(textTopCountryA, meta::AllLanguages::topTopCountry, true);
  meta::LanguageText::Set(textTopMultiplayerA, meta::AllLanguages::topTopMultiplayer, true);
  meta::LanguageText::Set(textLoginFB, meta::AllLanguages::topLoginFacebook, true);
  // This label is put together from two translated parts around the number, so it cannot use Set
  // with a single table like the others, and its font is set separately.
  if (textNoteBonus) {
    textNoteBonus->SetText(meta::AllLanguages::Pick(meta::AllLanguages::topNoteGetStart, core::Modules::indexLanguage) + " 10000 " +
                           meta::AllLanguages::Pick(meta::AllLanguages::topNoteGetEnd, core::Modules::indexLanguage));
    meta::LanguageText::SetFont(textNoteBonus, false, core::Modules::indexLanguage);
  }
  // The three loading labels share one translation.
  for (platform::ui::Text* loading : {textLoadingA, textLoadingC, textLoadingD}) meta::LanguageText::Set(loading, meta::AllLanguages::topLoading, true);
}

void PageAchievement::CallStart() {
  ChangeAllLanguage();
  // Kept in a local because the flag is cleared further down, while the choice is still needed for
  // the coins, the figures and the character.
  const bool afterRun = core::Modules::showScorePlay;
  SetDoubleCoin(afterRun);
  if (textKey) textKey->SetText(std::to_string(core::Modules::totalKey));
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
  // Rounded once and used for both the headline figure and the player's own row, so the two agree
  // when no run is shown. After a run the row still shows the best score.
  const int best = platform::engine::RoundToInt(platform::engine::RoundHalfEven(core::Modules::totalScore));
  // After a run the run's own score and coins; from the menu the best score and the coins owned.
  CountUp(textHighScore, afterRun ? platform::engine::RoundToInt(platform::engine::RoundHalfEven(core::Modules::scorePlayer)) : best);
  CountUp(textHighCoin, afterRun ? core::Modules::coinPlayer : core::Modules::totalCoin);
  if (fbName) fbName->SetText(core::Modules::fbName);
  if (fbScore) fbScore->SetText(std::to_string(best));
  if (fbIndex) fbIndex->SetText("1");
  ShowCharacter(afterRun);
  // Consumed here, so the next opening from the menu shows the totals and offers no doubling.
  core::Modules::showScorePlay = false;
  // The same test as in ButtonShop: a container without children counts as no shop.
  SetActive(buttonShop, core::Modules::containShopItem && core::Modules::containShopItem->ChildCount() > 0);

  // Lists not built yet show their loading display; a built one stays until its new reply.
  if (!panelTopCountry) country.state = ListState::Loading;
  // A list without a built panel goes back to loading, even if its last attempt ended with no
  // content.
  if (!panelTopMultiplayer) multiplayer.state = ListState::Loading;
  // Only Shown is passed through. Anything else appears as loading, because a new request is about
  // to decide it.
  ShowListState(panelLoadingC, country.state == ListState::Shown ? ListState::Shown : ListState::Loading);
  ShowListState(panelLoadingD, multiplayer.state == ListState::Shown ? ListState::Shown : ListState::Loading);

  MarkTabs();
  // No social-network login in this build: the friends tab offers one.
  SetActive(panelFBLogin, true);
  SetActive(panelLoadingA, false);

  // A hidden page cannot keep a routine running, and the uploading flag stops a second CallStart
  // from beginning another upload beside the first.
  if (Showing() && !uploading) StartRoutine(LoadLists());
}

// After a run the character in use stands stunned; otherwise it idles as in the menu. Either way it
// faces the player.
void PageAchievement::ShowCharacter(bool afterRun) {
  // The stage component does the placing; without it no character is shown.
  auto* stage = stageHero ? stageHero->GetComponent<HeroShowcase>() : nullptr;
  if (!stage) return;
  platform::engine::Object* hero = HeroShowcase::HeroInUse();
  const auto* controller = hero ? hero->GetComponent<runner::HeroController>() : nullptr;
  const platform::engine::Object* model = hero;
  // The stunned model is used only if the controller names one; otherwise the hero itself stands
  // there after a run too. With no hero in use, the model is null and the animation name empty.
  if (afterRun && controller && controller->modelIdelStun) model = controller->modelIdelStun;
  // The half turn about the vertical axis is what makes the character face the player.
  stage->Show(mainCharacter, model, pointShowHero, {0, 180, 0}, scaleShowHero, controller ? controller->aniIdleMenu : "");
}

// Turns the offer on or off. The old timer is cancelled first, so repeated calls never leave two
// blinking at once, and the colours return to the A pair, so a withdrawn offer does not stay in
// the B colours.
void PageAchievement::SetDoubleCoin(bool offered) {
  CancelInvoke(&PageAchievement::BlinkDoubleCoin);
  if (!doubleCoin) return;
  if (auto* image = doubleCoin->GetComponent<platform::ui::Image>()) image->SetColor(colorBlinkCoinA);
  if (textDoubleCoin) textDoubleCoin->SetColor(colorBlinkTextA);
  // A withdrawn offer leaves the button visible but not clickable.
  if (auto* button = doubleCoin->GetComponent<platform::ui::Button>()) button->SetInteractable(offered);
  // The first change comes after half a second and the next ones at the same interval, so a full
  // cycle from A to B and back takes one second.
  if (offered) InvokeRepeating(&PageAchievement::BlinkDoubleCoin, 0.5f, 0.5f);
}

void PageAchievement::BlinkDoubleCoin() {
  auto* image = doubleCoin ? doubleCoin->GetComponent<platform::ui::Image>() : nullptr;
  if (!image) return;
  // The image's present colour is the only memory of the blink. Starting from A it goes to B at
  // 0.5 s and back to A at 1 s; a colour that is not exactly A also leads back to A.
  const bool toB = image->GetColor() == colorBlinkCoinA;
  image->SetColor(toB ? colorBlinkCoinB : colorBlinkCoinA);
  if (textDoubleCoin) textDoubleCoin->SetColor(toB ? colorBlinkTextB : colorBlinkTextA);
}

void PageAchievement::DoubleCoins() {
  if (!meta::ADSController::Instance) return;
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // Taken at the tap and captured by value, so the reward matches the run on show even if
  // coinPlayer changes during the video.
  const int coins = core::Modules::coinPlayer;
  meta::ADSController::Instance->RequestRewardBasedVideo(true, [this, coins](bool earned) {
    // Coins are added only for a completed video and while the page still shows.
    if (!earned || !Showing()) return;
    // With 540 coins owned and 40 from the run, the total becomes 580 and the headline figure
    // counts up to 80.
    core::Modules::totalCoin += coins;
    core::Modules::SaveCoin();
    if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
    CountUp(textHighCoin, coins * 2);
    // Ends the offer, so the same run cannot be doubled again from this button.
    SetDoubleCoin(false);
  });
}

// Exactly the tab passed in becomes active, by pointer comparison. MarkTabs has to come after the
// loop because it reads the active flags set there.
void PageAchievement::ShowTab(platform::engine::Object* shown) {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  for (platform::engine::Object* tab : {parentListFriend, parentListCountry, parentListMultiplayer}) SetActive(tab, tab == shown);
  MarkTabs();
}

// The button of the tab on show takes the selected colour, the others the plain one.
void PageAchievement::MarkTabs() {
  const std::pair<platform::ui::Text*, platform::engine::Object*> tabs[] = {
      {textTopFriendA, parentListFriend}, {textTopCountryA, parentListCountry}, {textTopMultiplayerA, parentListMultiplayer}};
  for (const auto& [label, list] : tabs) {
    // The coloured button is the parent of its label, so moving a label elsewhere in the scene
    // breaks the marking.
    platform::engine::Object* button = label ? label->GetObject().Parent() : nullptr;
    auto* image = button ? button->GetComponent<platform::ui::Image>() : nullptr;
    // ActiveSelf looks at the tab's own flag, so the colour is right even while the whole page is
    // hidden.
    if (image) image->SetColor(list && list->ActiveSelf() ? colorTabSelected : colorTab);
  }
}

void PageAchievement::ClickTabFriend() { ShowTab(parentListFriend); }
void PageAchievement::ClickTabCountry() { ShowTab(parentListCountry); }
void PageAchievement::ClickTabMultiplayer() { ShowTab(parentListMultiplayer); }

void PageAchievement::ButtonPlay() {
  core::Modules::PlayAudioClipFree(core::Modules::audioTapPlay, false);
  BackToMenu(true);
}

void PageAchievement::ButtonHome() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  BackToMenu(false);
}

// Play and Home differ only in their sound and in this flag, which is handed on to the menu.
void PageAchievement::BackToMenu(bool play) { core::Modules::BackToMenu(core::Modules::containAchievement, play); }

void PageAchievement::ButtonShop() {
  // Checked again here, since the button's visibility was decided when the page opened.
  if (!core::Modules::containShopItem || core::Modules::containShopItem->ChildCount() == 0) return;  // no shop page yet
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // This page is hidden before the shop opens, so the two never show together.
  SetActive(core::Modules::containAchievement, false);
  core::Modules::OpenPage(core::Modules::containShopItem);
}
}  // namespace online
