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

namespace track {
namespace {

platform::ui::Image* ChildImage(platform::engine::Object* parent) {
  platform::engine::Object* o = core::Modules::GetChildObject(parent, "Avatar");
  return o ? o->GetComponent<platform::ui::Image>() : nullptr;
}

platform::ui::Text* ChildName(platform::engine::Object* parent) {
  platform::engine::Object* o = core::Modules::GetChildObject(parent, "TextHighScore");
  return o ? o->GetComponent<platform::ui::Text>() : nullptr;
}

std::string InCapitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void TerrainController::UpdateRival() {
  platform::engine::Object* panel = core::Modules::panelHighScoreNow;
  if (!panel || !panel->ActiveSelf()) return;
  if (core::Modules::scorePlayer < core::Modules::totalScoreNow) {
    const long long missing = static_cast<long long>(platform::engine::RoundHalfEven(core::Modules::totalScoreNow - core::Modules::scorePlayer));
    if (missing != shownMissing && core::Modules::textHighScore) {
      char text[24];
      std::snprintf(text, sizeof text, "%lld", missing);
      core::Modules::textHighScore->SetText(text);
    }
    shownMissing = missing;
    return;
  }
  const platform::ui::Image* picture = ChildImage(panel);
  std::shared_ptr<platform::render::Sprite> sprite = picture ? picture->GetSprite() : nullptr;
  std::vector<float>& scores = core::Modules::fbHighScore;
  if (scores.empty()) {
    CreateEffectAvatar(std::move(sprite), core::PageMainGame::HighScoreText());
    HideRivalPanel();
    return;
  }
  const platform::ui::Text* name = ChildName(panel);
  CreateEffectAvatar(std::move(sprite), name ? name->GetText() : std::string());
  // The panel was on the last rival unless the list arrived after the panel was set up on the
  // player's own best: then that rival has not been passed yet and takes the panel now.
  if (core::Modules::totalScoreNow == scores.back()) {
    scores.pop_back();
    if (!core::Modules::fbNameEnemy.empty()) core::Modules::fbNameEnemy.pop_back();
    if (!core::Modules::fbAvatarEnemy.empty()) core::Modules::fbAvatarEnemy.pop_back();
  }
  if (scores.empty()) {
    HideRivalPanel();
    return;
  }
  TakeRival();
  if (platform::ui::Image* image = ChildImage(panel)) {
    platform::render::Sprite* placeholder = core::Modules::iconAvatarNull;
    image->SetSprite(placeholder ? std::shared_ptr<platform::render::Sprite>(placeholder, [](platform::render::Sprite*) {}) : nullptr);
  }
  LoadImage(core::Modules::fbAvatarEnemy.empty() ? std::string("Null") : core::Modules::fbAvatarEnemy.back());
}

void TerrainController::TakeRival() {
  if (core::Modules::fbHighScore.empty()) return;
  if (platform::ui::Text* name = ChildName(core::Modules::panelHighScoreNow); name && !core::Modules::fbNameEnemy.empty()) {
    name->SetText(InCapitals(core::Modules::fbNameEnemy.back()));
  }
  core::Modules::totalScoreNow = core::Modules::fbHighScore.back();
}

void TerrainController::HideRivalPanel() {
  if (core::Modules::panelHighScoreNow) core::Modules::panelHighScoreNow->SetActive(false);
  if (core::Modules::textHighScore) core::Modules::textHighScore->SetText("");
  shownMissing = -1;
}

void TerrainController::BuildEffectAvatarPool() {
  if (!effectAvatars.empty() || !effectAvatar) return;
  platform::engine::Engine& engine = GetObject().GetEngine();
  for (int i = 0; i < kEffectAvatarPool; ++i) {
    platform::engine::Object* copy = engine.Instantiate(*effectAvatar, containEffectAvatar);
    copy->SetActive(false);
    effectAvatars.push_back(copy);
  }
}

void TerrainController::CreateEffectAvatar(std::shared_ptr<platform::render::Sprite> newSprite, const std::string& newName) {
  const auto now = static_cast<float>(platform::engine::Time::GameTime());
  if (oldTimeEffect >= 0 && now - oldTimeEffect < kRivalGap) return;
  oldTimeEffect = now;
  BuildEffectAvatarPool();
  if (effectAvatars.empty()) return;
  platform::engine::Object* copy = effectAvatars[nextEffectAvatar];
  nextEffectAvatar = (nextEffectAvatar + 1) % effectAvatars.size();
  copy->SetActive(false);  // the oldest copy, if it still floats, starts again
  copy->SetLocalPosition(effectAvatar->LocalPosition());
  copy->SetLocalRotation(effectAvatar->LocalRotation());
  if (platform::ui::Image* image = ChildImage(copy)) image->SetSprite(std::move(newSprite));
  if (platform::ui::Text* name = ChildName(copy)) name->SetText(newName);
  copy->SetActive(true);  // its animation plays from the start
  GetObject().GetEngine().HideLater(copy, 1.0f);
}

void TerrainController::LoadImage(const std::string& url) {
  const auto now = static_cast<float>(platform::engine::Time::GameTime());
  if (oldTimeLoad >= 0 && now - oldTimeLoad < kRivalGap) return;  // dropped, not queued
  LoadImageNow(url);
}

void TerrainController::LoadImageNow(const std::string& url) {
  oldTimeLoad = static_cast<float>(platform::engine::Time::GameTime());
  ++avatarLoad;  // whatever was on its way belongs to a rival no longer shown
  if (url.empty() || url == "Null") return;
  // The rivals come from the country list: its service decides whether a local address may be used.
  if (auto request = avatars.Start(url, core::Modules::linkGetCountry)) StartRoutine(ShowRivalPicture(std::move(request), avatarLoad));
}

platform::engine::Routine TerrainController::ShowRivalPicture(std::shared_ptr<platform::net::HttpRequest> request, std::uint64_t load) {
  while (!request->IsDone()) co_await platform::engine::WaitSeconds{0.1f};
  if (load != avatarLoad) co_return;
  auto picture = avatars.Decode(*request);
  platform::ui::Image* image = picture ? ChildImage(core::Modules::panelHighScoreNow) : nullptr;
  if (image) image->SetSprite(core::AvatarLoader::ShownSprite(std::move(picture)));
}

void TerrainController::ResetRival() {
  ++avatarLoad;
  for (platform::engine::Object* copy : effectAvatars) copy->SetActive(false);
  if (core::Modules::textHighScore) core::Modules::textHighScore->SetText("");
  shownMissing = -1;
}
}  // namespace track
