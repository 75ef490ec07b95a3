// The results page's lists: the upload of the player's record, then the country's and online
// play's lists, each built from the service's reply into copies of its line template, then the
// players' pictures of their lines.

#include "online/PageAchievement.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "online/GetCountryPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace online {
namespace {

void SetChildText(platform::engine::Object* line, const char* child, const std::string& value) {
  platform::engine::Object* o = line ? line->FindChild(child) : nullptr;
  if (auto* text = o ? o->GetComponent<platform::ui::Text>() : nullptr) text->SetText(value);
}

}  // namespace

// A loading display holds the animated "Loading" text and a "NoContent" text; a shown list hides both.
void PageAchievement::ShowListState(platform::engine::Object* loading, ListState state) {
  if (!loading) return;
  loading->SetActive(state != ListState::Shown);
  if (state == ListState::Shown) return;
  if (platform::engine::Object* noContent = loading->FindChild("NoContent")) {
    noContent->SetActive(state == ListState::NoContent);
    if (auto* text = noContent->GetComponent<platform::ui::Text>()) meta::LanguageText::Set(text, meta::AllLanguages::topNoContent, true);
  }
  if (platform::engine::Object* text = loading->FindChild("Loading")) {
    text->SetActive(state == ListState::Loading);
    if (state == ListState::Loading) text->SendMessage("CallStart", {}, false);
  }
}

platform::engine::Routine PageAchievement::LoadLists() {
  uploading = true;
  statusPost = false;
  co_await platform::engine::WaitUntil{[] { return !ScorePost::InFlight(); }};  // one upload at a time
  if (core::Modules::DeviceIdentifier() == "Null") {
    statusPost = true;  // nothing to upload from a device without an identifier
  } else if (auto request = ScorePost::Start(http)) {
    float waited = 0;
    while (!request->IsDone() && waited < maxTime) {
      waited += requestTime;
      co_await platform::engine::WaitSeconds{requestTime};
    }
    co_await platform::engine::WaitFor(request);
    statusPost = ScorePost::Collect(*request);
  }
  uploading = false;
  if (!statusPost) {
    // The lists are asked for only once the service holds the record: without it there is nothing
    // to wait for, so a list not yet built says so instead of loading for ever.
    for (List* list : {&country, &multiplayer}) {
      if (list->state != ListState::Shown) list->state = ListState::NoContent;
    }
    ShowListState(panelLoadingC, country.state);
    ShowListState(panelLoadingD, multiplayer.state);
    co_return;
  }
  if (!Showing()) co_return;
  StartRoutine(LoadList(true));
  StartRoutine(LoadList(false));
}

platform::engine::Routine PageAchievement::LoadList(bool forCountry) {
  platform::net::FormFields form = {{"table", "usePlovantix"}, {"limit", "30"}};
  if (forCountry) {
    std::string code = core::SaveLoadData::LoadData(GetCountryPlayer::nameVarCodeCountry, true);
    form.push_back({"country", code.empty() ? "Null" : code});
  }
  auto request = http.PostForm(forCountry ? core::Modules::linkGetCountry : core::Modules::linkGetDataMultiplayer, form);
  float waited = 0;
  while (!request->IsDone() && waited < maxTime) {
    waited += requestTime;
    co_await platform::engine::WaitSeconds{requestTime};
  }
  co_await platform::engine::WaitFor(request);
  List& list = forCountry ? country : multiplayer;
  auto lines = request->HasError() ? std::nullopt : ScoreList::Parse(request->Text());
  if (!lines || lines->empty()) {
    // No list (or none that could be read): an older list stays on show.
    if (list.state != ListState::Shown) {
      list.state = ListState::NoContent;
      ShowListState(forCountry ? panelLoadingC : panelLoadingD, list.state);
    }
    co_return;
  }
  BuildList(forCountry, std::move(*lines));
}

void PageAchievement::BuildList(bool forCountry, std::vector<ScoreList::Line> lines) {
  platform::engine::Engine& e = GetObject().GetEngine();
  platform::engine::Object*& built = forCountry ? panelTopCountry : panelTopMultiplayer;
  platform::engine::Object* original = forCountry ? listTempCountry : listTempMultiplayer;
  platform::engine::Object* parent = forCountry ? parentListCountry : parentListMultiplayer;
  List& list = forCountry ? country : multiplayer;
  if (built) e.Destroy(built);
  built = original ? e.Instantiate(*original, parent) : nullptr;
  list.avatars.assign(lines.size(), nullptr);
  // Loads queued for the list being replaced have nowhere to go.
  std::erase_if(avatarQueue, [forCountry](const AvatarLoad& load) { return load.country == forCountry; });
  platform::engine::Object* content = built ? built->FindChild("Content") : nullptr;
  platform::engine::Object* item = content ? content->FindChild("Item") : nullptr;
  if (item) {
    bool first = true;
    for (const ScoreList::Line& line : lines) {
      platform::engine::Object* row = first ? item : e.Instantiate(*item, content);
      first = false;
      if (auto* image = row->GetComponent<platform::ui::Image>(); image && line.index % 2 == 1) image->SetColor(core::Modules::colorListLine);
      SetChildText(row, "Name", line.name);
      SetChildText(row, "Score", line.scoreText);
      SetChildText(row, "Index", std::to_string(line.index + 1));
      if (Showing() && built && line.avatar != "Null" && !line.avatar.empty()) {
        avatarQueue.push_back({forCountry, static_cast<size_t>(&line - lines.data()), row->InstanceId(), built->InstanceId(),
                               line.avatar});
      }
    }
  }
  if (built) {
    built->SetActive(true);
    built->SetLocalPosition(forCountry ? pointListCountry : pointListMultiplayer);
  }
  list.lines = std::move(lines);
  list.state = ListState::Shown;
  ShowListState(forCountry ? panelLoadingC : panelLoadingD, ListState::Shown);
  if (!avatarQueue.empty() && !loadingAvatars) StartRoutine(LoadAvatars());
}

platform::engine::Routine PageAchievement::LoadAvatars() {
  loadingAvatars = true;
  while (!avatarQueue.empty() && Showing()) {
    const AvatarLoad load = avatarQueue.front();
    avatarQueue.pop_front();
    // The service that sent the list decides whether its pictures may be on a local address.
    auto request = avatars.Start(load.address, load.country ? core::Modules::linkGetCountry : core::Modules::linkGetDataMultiplayer);
    if (!request) continue;  // an address that may not be fetched leaves the template's picture
    while (!request->IsDone()) co_await platform::engine::WaitSeconds{requestTime};
    // A failed or refused picture leaves the template's.
    if (auto picture = avatars.Decode(*request)) ShowAvatar(load, std::move(picture));
  }
  loadingAvatars = false;
}

void PageAchievement::ShowAvatar(const AvatarLoad& load, std::shared_ptr<platform::render::Texture2D> picture) {
  platform::engine::Engine& e = GetObject().GetEngine();
  const platform::engine::Object* built = load.country ? panelTopCountry : panelTopMultiplayer;
  List& list = load.country ? country : multiplayer;
  if (!built || built->InstanceId() != load.list || load.slot >= list.avatars.size()) return;  // a newer list
  platform::engine::Object* row = e.FindObjectById(load.row);
  platform::engine::Object* avatar = row ? row->FindChild("Avatar") : nullptr;
  auto* image = avatar ? avatar->GetComponent<platform::ui::Image>() : nullptr;
  if (!image) return;
  image->SetSprite(core::AvatarLoader::ShownSprite(picture));
  list.avatars[load.slot] = std::move(picture);
}
}  // namespace online
