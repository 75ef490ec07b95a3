/*
 * Mirrors the advertising service's current AdScreen onto a card by asking for it on each Update.
 * A null screen hides the card, a new serial makes Fill rewrite its fixed content, and then the
 * close button, countdown, bar and pulse are brought up to date. The buttons only pass the press
 * on to the service, and the card reacts when a later Update sees the changed screen. The shown
 * fields remember what the card displays, so pictures are decoded and countdown texts built only
 * when something changed.
 */
#include "meta/MessageHouseAd.h"

#include "core/Modules.h"
#include "meta/ADSController.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/ads/AdsService.h"
#include "platform/data/Png.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <numbers>

namespace meta {
namespace {
constexpr const char* kSection = "houseAd";

platform::engine::Color Rgb(const std::array<float, 3>& c) { return {c[0], c[1], c[2], 1}; }

// Update asks for these states on every call, so an object already in the wanted state is left
// untouched; a null object is ignored.
void SetActive(platform::engine::Object* object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}
}  // namespace

void MessageHouseAd::Register(platform::engine::ClassBuilder<MessageHouseAd>& b) {
  b.Method("ButtonCloseClick", &MessageHouseAd::ButtonCloseClick);
  b.Method("ButtonCardClick", &MessageHouseAd::ButtonCardClick);
  b.Ref("panel", &MessageHouseAd::panel);
  b.Ref("background", &MessageHouseAd::background);
  b.Ref("progress", &MessageHouseAd::progress);
  b.Ref("picture", &MessageHouseAd::picture);
  b.Ref("textSponsored", &MessageHouseAd::textSponsored);
  b.Ref("textTitle", &MessageHouseAd::textTitle);
  b.Ref("textBody", &MessageHouseAd::textBody);
  b.Ref("textAction", &MessageHouseAd::textAction);
  b.Ref("textCountdown", &MessageHouseAd::textCountdown);
  b.Ref("closeButton", &MessageHouseAd::closeButton);
  b.Field("pulse", &MessageHouseAd::pulse);
  b.Field("pulsePeriod", &MessageHouseAd::pulsePeriod);
}

void MessageHouseAd::Awake() {
  // The callback captures nothing and asks the service at the moment of the report, so it gives
  // the service's state and not what the labels hold. The picture is reduced to whether it has any
  // bytes.
  platform::engine::StateReport::SetSection(kSection, [] {
    const platform::ads::AdScreen* screen = ADSController::Service().Screen();
    if (!screen) return platform::data::Json{{"showing", false}};
    return platform::data::Json{{"showing", true},
                          {"rewarded", screen->rewarded},
                          {"card", screen->card->id},
                          {"title", screen->card->title},
                          {"elapsed", screen->elapsed},
                          {"length", screen->length},
                          {"canClose", screen->canClose},
                          {"rewardEarned", screen->rewardEarned},
                          {"picture", !screen->picture.empty()}};
  });
}

void MessageHouseAd::OnDestroy() { platform::engine::StateReport::RemoveSection(kSection); }

void MessageHouseAd::ButtonCloseClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // The panel is not hidden here; Update does that once the service returns no screen.
  ADSController::Service().CloseScreen();
}

void MessageHouseAd::ButtonCardClick() { ADSController::Service().ClickScreen(); }

void MessageHouseAd::Update() {
  const platform::ads::AdScreen* screen = ADSController::Service().Screen();
  if (!screen) {
    SetActive(panel, false);
    // Forgetting the serial makes the next showing go through Fill again.
    shownSerial = -1;
    return;
  }
  // Filling comes before the panel is switched on, so a new card does not appear with the previous
  // ad's content.
  if (screen->serial != shownSerial) Fill(*screen);
  SetActive(panel, true);
  SetActive(closeButton, screen->canClose);
  ShowCountdown(*screen);
  // An interstitial is done here: its bar stays full and its picture at normal size, as Fill left
  // them.
  if (!screen->rewarded) return;
  // 7.5 seconds into a 30-second video gives 0.25. A length of zero counts as full, which avoids
  // dividing by it.
  if (progress) progress->SetFillAmount(screen->length > 0 ? static_cast<float>(screen->elapsed / screen->length) : 1.0f);
  if (picture && pulsePeriod > 0) {
    // The remainder keeps the phase within one turn. With the default period of 1.6, an elapsed
    // time of 2.0 leaves 0.4, a quarter turn, where the sine is 1 and the default pulse gives a
    // scale of 1.05.
    const double phase = 2 * std::numbers::pi * std::fmod(screen->elapsed, pulsePeriod) / pulsePeriod;
    const float scale = 1.0f + pulse * static_cast<float>(std::sin(phase));
    picture->GetObject().SetLocalScale({scale, scale, 1});
  }
}

void MessageHouseAd::Fill(const platform::ads::AdScreen& screen) {
  shownSerial = screen.serial;
  // The countdown is never below 0, so -1 matches no real value and the ShowCountdown that follows
  // writes its text even if the new ad starts at the same second as the last one.
  shownSeconds = -1;
  shownEarned = false;
  const platform::ads::AdCard& card = *screen.card;
  if (background) background->SetColor(Rgb(card.background));
  if (progress) {
    progress->SetColor(Rgb(card.accent));
    progress->SetFillAmount(screen.rewarded ? 0.0f : 1.0f);
  }
  if (textTitle) textTitle->SetText(card.title);
  if (textBody) textBody->SetText(card.text);
  if (textAction) {
    textAction->SetText(card.action);
    // The label's parent is what gets shown or hidden, and it needs both a caption and a link to
    // appear.
    SetActive(textAction->GetObject().Parent(), !card.action.empty() && !card.link.empty());
  }
  LanguageText::Set(textSponsored, AllLanguages::adSponsored, true);
  if (picture) {
    // A video may have left the picture in the middle of a pulse, and Update does not touch the
    // scale for an interstitial.
    picture->GetObject().SetLocalScale({1, 1, 1});
    // The service checked the picture against the same limits; a picture that still fails leaves none.
    platform::data::JpegLimits limits;
    limits.maxWidth = limits.maxHeight = 1024;
    limits.maxPixels = 1024 * 1024;
    limits.maxInputBytes = 256 * 1024;
    auto loaded = std::make_shared<platform::render::Texture2D>();
    platform::data::Jpeg codec;
    // An empty picture fails without decoding. Otherwise the bytes decide the decoder: PNG if they
    // are recognised as such, JPEG for the rest.
    const bool ok = !screen.picture.empty() && (platform::data::Png::IsPng(screen.picture) ? loaded->LoadPng(screen.picture, limits)
                                                                                     : loaded->LoadJpg(codec, screen.picture, limits));
    // A failure also replaces the texture kept from the previous ad, so the old sponsor's picture
    // cannot stay under the new title.
    texture = ok ? std::move(loaded) : nullptr;
    if (texture) texture->name = "Sponsor " + card.id;
    picture->SetTexture(texture);
    SetActive(&picture->GetObject(), texture != nullptr);
  }
}

void MessageHouseAd::ShowCountdown(const platform::ads::AdScreen& screen) {
  // Rounding up shows 5 while 4.2 seconds remain and reaches 0 only when the time is used up; the
  // clamp covers an elapsed time beyond the length.
  const int seconds = std::max(0, static_cast<int>(std::ceil(screen.length - screen.elapsed)));
  // The reward flag is compared too, since it can change while the number of seconds stays the
  // same.
  if (seconds == shownSeconds && screen.rewardEarned == shownEarned) return;
  shownSeconds = seconds;
  shownEarned = screen.rewardEarned;
  if (!textCountdown) return;
  const int language = core::Modules::indexLanguage;
  LanguageText::SetFont(textCountdown, true, language);
  // An earned reward takes precedence over any seconds left. Without it the lead text and number
  // are shown, and at 0 the label is emptied.
  if (screen.rewarded && screen.rewardEarned) {
    textCountdown->SetText(AllLanguages::Pick(AllLanguages::adRewardEarned, language));
  } else if (seconds > 0) {
    const auto& lead = screen.rewarded ? AllLanguages::adRewardIn : AllLanguages::adCloseIn;
    textCountdown->SetText(AllLanguages::Pick(lead, language) + " " + std::to_string(seconds));
  } else {
    textCountdown->SetText("");
  }
}
}  // namespace meta
