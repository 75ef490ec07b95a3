// The rival chase of a run: the panel shows the rival just above the player's score (the last
// entry of the rival lists) and the points still missing; once the score reaches them a copy of
// the panel floats away, the rival leaves the lists and the next one takes the panel; with no
// rival left the panel counts down to the player's own best and goes when that is beaten. A
// steady frame only writes the missing points, and only when they change.

#include "track/TerrainController.h"

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

engine::Image* ChildImage(engine::Object* parent) {
  engine::Object* o = Modules::GetChildObject(parent, "Avatar");
  return o ? o->GetComponent<engine::Image>() : nullptr;
}

engine::Text* ChildName(engine::Object* parent) {
  engine::Object* o = Modules::GetChildObject(parent, "TextHighScore");
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

std::string InCapitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void TerrainController::UpdateRival() {
  engine::Object* panel = Modules::panelHighScoreNow;
  if (!panel || !panel->ActiveSelf()) return;
  if (Modules::scorePlayer < Modules::totalScoreNow) {
    const long long missing = static_cast<long long>(engine::RoundHalfEven(Modules::totalScoreNow - Modules::scorePlayer));
    if (missing != shownMissing && Modules::textHighScore) {
      char text[24];
      std::snprintf(text, sizeof text, "%lld", missing);
      Modules::textHighScore->SetText(text);
    }
    shownMissing = missing;
    return;
  }
  const engine::Image* picture = ChildImage(panel);
  std::shared_ptr<engine::Sprite> sprite = picture ? picture->GetSprite() : nullptr;
  std::vector<float>& scores = Modules::fbHighScore;
  if (scores.empty()) {
    CreateEffectAvatar(std::move(sprite), PageMainGame::HighScoreText());
    HideRivalPanel();
    return;
  }
  const engine::Text* name = ChildName(panel);
  CreateEffectAvatar(std::move(sprite), name ? name->GetText() : std::string());
  // The panel was on the last rival unless the list arrived after the panel was set up on the
  // player's own best: then that rival has not been passed yet and takes the panel now.
  if (Modules::totalScoreNow == scores.back()) {
    scores.pop_back();
    if (!Modules::fbNameEnemy.empty()) Modules::fbNameEnemy.pop_back();
    if (!Modules::fbAvatarEnemy.empty()) Modules::fbAvatarEnemy.pop_back();
  }
  if (scores.empty()) {
    HideRivalPanel();
    return;
  }
  TakeRival();
  if (engine::Image* image = ChildImage(panel)) {
    engine::Sprite* placeholder = Modules::iconAvatarNull;
    image->SetSprite(placeholder ? std::shared_ptr<engine::Sprite>(placeholder, [](engine::Sprite*) {}) : nullptr);
  }
  LoadImage(Modules::fbAvatarEnemy.empty() ? std::string("Null") : Modules::fbAvatarEnemy.back());
}

void TerrainController::TakeRival() {
  if (Modules::fbHighScore.empty()) return;
  if (engine::Text* name = ChildName(Modules::panelHighScoreNow); name && !Modules::fbNameEnemy.empty()) {
    name->SetText(InCapitals(Modules::fbNameEnemy.back()));
  }
  Modules::totalScoreNow = Modules::fbHighScore.back();
}

void TerrainController::HideRivalPanel() {
  if (Modules::panelHighScoreNow) Modules::panelHighScoreNow->SetActive(false);
  if (Modules::textHighScore) Modules::textHighScore->SetText("");
  shownMissing = -1;
}

void TerrainController::BuildEffectAvatarPool() {
  if (!effectAvatars.empty() || !effectAvatar) return;
  engine::Engine& engine = GetObject().GetEngine();
  for (int i = 0; i < kEffectAvatarPool; ++i) {
    engine::Object* copy = engine.Instantiate(*effectAvatar, containEffectAvatar);
    copy->SetActive(false);
    effectAvatars.push_back(copy);
  }
}

void TerrainController::CreateEffectAvatar(std::shared_ptr<engine::Sprite> newSprite, const std::string& newName) {
  const auto now = static_cast<float>(engine::Time::GameTime());
  if (oldTimeEffect >= 0 && now - oldTimeEffect < kRivalGap) return;
  oldTimeEffect = now;
  BuildEffectAvatarPool();
  if (effectAvatars.empty()) return;
  engine::Object* copy = effectAvatars[nextEffectAvatar];
  nextEffectAvatar = (nextEffectAvatar + 1) % effectAvatars.size();
  copy->SetActive(false);  // the oldest copy, if it still floats, starts again
  copy->SetLocalPosition(effectAvatar->LocalPosition());
  copy->SetLocalRotation(effectAvatar->LocalRotation());
  if (engine::Image* image = ChildImage(copy)) image->SetSprite(std::move(newSprite));
  if (engine::Text* name = ChildName(copy)) name->SetText(newName);
  copy->SetActive(true);  // its animation plays from the start
  GetObject().GetEngine().HideLater(copy, 1.0f);
}

void TerrainController::LoadImage(const std::string& url) {
  const auto now = static_cast<float>(engine::Time::GameTime());
  if (oldTimeLoad >= 0 && now - oldTimeLoad < kRivalGap) return;  // dropped, not queued
  LoadImageNow(url);
}

void TerrainController::LoadImageNow(const std::string& url) {
  oldTimeLoad = static_cast<float>(engine::Time::GameTime());
  ++avatarLoad;  // whatever was on its way belongs to a rival no longer shown
  if (url.empty() || url == "Null") return;
  // The rivals come from the country list: its service decides whether a local address may be used.
  if (auto request = avatars.Start(url, Modules::linkGetCountry)) StartRoutine(ShowRivalPicture(std::move(request), avatarLoad));
}

engine::Routine TerrainController::ShowRivalPicture(std::shared_ptr<platform::HttpRequest> request, std::uint64_t load) {
  while (!request->IsDone()) co_await engine::WaitSeconds{0.1f};
  if (load != avatarLoad) co_return;
  auto picture = avatars.Decode(*request);
  engine::Image* image = picture ? ChildImage(Modules::panelHighScoreNow) : nullptr;
  if (image) image->SetSprite(AvatarLoader::ShownSprite(std::move(picture)));
}

void TerrainController::ResetRival() {
  ++avatarLoad;
  for (engine::Object* copy : effectAvatars) copy->SetActive(false);
  if (Modules::textHighScore) Modules::textHighScore->SetText("");
  shownMissing = -1;
}
