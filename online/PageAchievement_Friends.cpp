// The results page's friends tab: the player's own row once logged in, and the friends' board the
// social component builds, moved into the tab when it is ready.

#include "online/PageAchievement.h"

#include "core/AvatarLoader.h"
#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/FacebookController.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>

namespace online {
namespace {

std::string ChildText(const platform::engine::Object* row, const char* child) {
  const platform::engine::Object* o = row ? row->FindChild(child) : nullptr;
  const auto* text = o ? o->GetComponent<platform::ui::Text>() : nullptr;
  return text ? text->GetText() : "";
}

}  // namespace

void PageAchievement::GetBoardScoreFacebook() {
  if (!fbController) return;
  if (fbController->IsLoggedIn()) {
    if (panelFBLogin) panelFBLogin->SetActive(false);
    if (textNoteBonus) textNoteBonus->GetObject().SetActive(false);
    if (fbName && core::Modules::fbName != "Null") fbName->SetText(core::Modules::fbName);
    const bool shown = fbAvatar && fbAvatar->GetSprite() && fbAvatar->GetSprite()->name.rfind("Avatar ", 0) == 0;
    if (fbAvatar && core::Modules::fbMyAvatar && !shown) {
      // The page shows its own copy, so the row keeps its picture whatever the controller does later.
      fbAvatar->SetSprite(core::AvatarLoader::ShownSprite(std::make_shared<platform::render::Texture2D>(*core::Modules::fbMyAvatar)));
    }
  }
  if (fbController->requestFailed) {
    // No board can come: the tab says so instead of loading for ever.
    if (textLoadingA) meta::LanguageText::Set(textLoadingA, meta::AllLanguages::topNoContent, true);
    CancelInvoke(&PageAchievement::GetBoardScoreFacebook);
    return;
  }
  if (!fbController->isGetDone || !fbController->panelGetInfo) {
    if (panelLoadingA) panelLoadingA->SetActive(fbController->IsLoggedIn());
    return;
  }
  platform::engine::Object* board = fbController->panelGetInfo;
  board->SetParent(parentListFriend, false);
  board->SetLocalPosition(pointListFriend);
  board->SetActive(true);
  if (panelFBLogin) panelFBLogin->SetActive(false);
  if (panelLoadingA) panelLoadingA->SetActive(false);
  CancelInvoke(&PageAchievement::GetBoardScoreFacebook);
}

void PageAchievement::RefreshCoins() {
  if (textCoin) textCoin->SetText(std::to_string(core::Modules::totalCoin));
}

// What the friends tab shows: one [index, name, score] per row of the board, null without a board.
platform::data::Json PageAchievement::FriendsReport() const {
  const platform::engine::Object* board = fbController ? fbController->panelGetInfo : nullptr;
  if (!board || board->Parent() != parentListFriend) return platform::data::Json();
  platform::data::Json rows = platform::data::Json::array();
  const platform::engine::Object* content = board->FindChild("Content");
  for (size_t i = 0; content && i < content->ChildCount(); ++i) {
    const platform::engine::Object* row = content->Child(i);
    if (!row->ActiveSelf()) continue;
    const platform::engine::Object* avatar = row->FindChild("Avatar");
    const auto* image = avatar ? avatar->GetComponent<platform::ui::Image>() : nullptr;
    const bool picture = image && image->GetSprite() && image->GetSprite()->name.rfind("Avatar ", 0) == 0;
    rows.push_back({ChildText(row, "Index"), ChildText(row, "Name"), ChildText(row, "Score"), picture});
  }
  return rows;
}
}  // namespace online
