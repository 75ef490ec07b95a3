/*
 * Serves house ads from a catalogue that is fetched or read from a carried file. Each slot goes
 * from waiting for the catalogue, through fetching its picture, to ready; Show then moves its card
 * to the single screen and leaves the slot idle. Requests advance only through Poll, which also
 * moves the screen's clock. Events are queued with their slot and reach the listeners at the end
 * of Poll, so a load or show call does not run a listener itself. Pending events and showing point
 * at slots, which therefore have to stay in place.
 */
#include "platform/ads/HouseAdNetwork.h"

#include "platform/data/Jpeg.h"
#include "platform/data/Png.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <utility>

namespace platform::ads {
namespace {
constexpr std::size_t kMaxCatalogueBytes = HouseAdCatalogue::kMaxBytes;
constexpr long kCatalogueTimeoutMs = 5000;  // the carried copy serves when the service takes longer
}  // namespace

HouseAdNetwork::HouseAdNetwork(Settings s) : settings(std::move(s)) {
  net::HttpLimits limits;
  limits.connectTimeoutMs = kCatalogueTimeoutMs;
  limits.totalTimeoutMs = kCatalogueTimeoutMs * 2;
  // One client fetches both the catalogue and the pictures, so its limit has to admit the larger
  // of the two; FinishPicture checks the picture size again by itself.
  limits.maxReplyBytes = std::max(kMaxCatalogueBytes, settings.maxPictureBytes);
  http = std::make_unique<net::HttpClient>(limits);
}

HouseAdNetwork::~HouseAdNetwork() = default;

double HouseAdNetwork::Now() const {
  if (settings.clock) return settings.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void HouseAdNetwork::Initialise() {
  // Cards from the carried file do not stop a new fetch, so a later call can still replace them
  // with the service's.
  if (catalogueRequest || source == "service") return;  // fetching, or already have the service's cards
  if (settings.catalogueAddress.empty()) {
    TakeCatalogue();
    return;
  }
  catalogueRequest = http->Get(settings.catalogueAddress);
}

void HouseAdNetwork::TakeCatalogue() {
  std::string error;
  bool ok = false;
  if (catalogueRequest && catalogueRequest->IsDone()) {
    ok = !catalogueRequest->HasError() && catalogue.Parse(catalogueRequest->Text(), settings.catalogueAddress, &error);
    if (ok) source = "service";
  }
  // Released only now, because Parse reads the request's text above. With it gone, a later
  // Initialise can fetch again.
  catalogueRequest.reset();
  if (!ok) {
    // The carried copy names no service: its pages and pictures must be full addresses.
    std::ifstream in(settings.fallbackFile, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok = catalogue.Parse(text, "", &error);
    source = ok ? "content" : "";
  }
  // Slots that asked before there were cards are served now. After a failure TakeCard finds no
  // cards and queues FailedToLoad, so they are not left waiting.
  for (Slot* slot : {&interstitial, &rewarded}) {
    if (slot->state == SlotState::WaitingForCatalogue) TakeCard(*slot);
  }
  for (auto& [unit, slot] : units) {
    if (slot.state == SlotState::WaitingForCatalogue) TakeCard(slot);
  }
}

void HouseAdNetwork::LoadInterstitial(const std::string&, Listener listener) {
  interstitial.listener = std::move(listener);
  if (!interstitial.listener) {  // the game has let go of it
    interstitial.state = SlotState::Idle;
    interstitial.request.reset();
    // Drops events already queued, so a listener set later does not receive news of the abandoned
    // ad.
    std::erase_if(pending, [this](const Pending& p) { return p.slot == &interstitial; });
    return;
  }
  Load(interstitial);
}

void HouseAdNetwork::LoadRewardedVideo(const std::string&) { Load(rewarded); }

void HouseAdNetwork::LoadUnitAd(const std::string& unitId, bool video, Listener listener) {
  Slot& slot = units[unitId];
  slot.listener = std::move(listener);
  slot.video = video;
  Load(slot);
}

bool HouseAdNetwork::UnitAdLoaded(const std::string& unitId) const {
  const auto it = units.find(unitId);
  return it != units.end() && Ready(it->second);
}

void HouseAdNetwork::ShowUnitAd(const std::string& unitId) {
  const auto it = units.find(unitId);
  if (it == units.end()) return;
  // An ad already on the screen also ends in FailedToShow, even when this unit's own ad is ready;
  // that ad stays loaded for a later try.
  if (!Ready(it->second) || screen) {
    Queue(it->second, AdEvent::FailedToShow, "no ad of this unit is loaded");
    return;
  }
  Show(it->second, it->second.video);
}

void HouseAdNetwork::ReleaseUnitAd(const std::string& unitId) {
  const auto it = units.find(unitId);
  if (it == units.end()) return;
  // The entry is emptied but stays in units, because showing or the batch Poll is delivering may
  // still point at it. An ad of this unit on the screen stays there until closed.
  Slot& slot = it->second;
  slot.listener = nullptr;
  slot.state = SlotState::Idle;
  slot.request.reset();
  std::erase_if(pending, [&slot](const Pending& p) { return p.slot == &slot; });
}

void HouseAdNetwork::Load(Slot& slot) {
  slot.request.reset();
  slot.picture.clear();
  if (source.empty()) {
    // Set before Initialise, which without a catalogue address runs TakeCatalogue at once; that
    // call serves only slots already in this state.
    slot.state = SlotState::WaitingForCatalogue;
    if (!catalogueRequest) Initialise();
    return;
  }
  TakeCard(slot);
}

void HouseAdNetwork::TakeCard(Slot& slot) {
  if (catalogue.Cards().empty()) {
    slot.state = SlotState::Idle;
    Queue(slot, AdEvent::FailedToLoad, "no sponsor card is available");
    return;
  }
  // All slots share one counter, so successive loads take successive cards: with 3 cards, counts
  // 3, 4 and 5 give cards 0, 1 and 2. The slot holds a copy, which a later Parse of the catalogue
  // does not touch.
  slot.card = catalogue.Cards()[nextCard++ % catalogue.Cards().size()];
  slot.picture.clear();
  if (slot.card.picture.empty()) {
    FinishPicture(slot);
    return;
  }
  slot.state = SlotState::FetchingPicture;
  slot.request = http->Get(slot.card.picture);
}

// Decodes the whole picture and throws the result away; the slot keeps the original bytes. Both
// formats are held to the same side, pixel and byte limits.
bool HouseAdNetwork::PictureFits(const std::string& bytes) const {
  data::JpegLimits limits;
  limits.maxWidth = limits.maxHeight = settings.maxPictureSide;
  limits.maxPixels = static_cast<std::size_t>(settings.maxPictureSide) * static_cast<std::size_t>(settings.maxPictureSide);
  limits.maxInputBytes = settings.maxPictureBytes;
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  data::JpegImage image;
  if (data::Png::IsPng(data)) return data::Png::Decode(data, image, limits);
  data::Jpeg codec;
  return codec.Decode(data, image, limits);
}

// Also called without a request, for a card that has no picture. A failed, oversized or
// undecodable picture does not fail the ad: it becomes ready with picture empty, and Loaded is
// still queued.
void HouseAdNetwork::FinishPicture(Slot& slot) {
  if (slot.request && slot.request->IsDone() && !slot.request->HasError() && slot.request->Text().size() <= settings.maxPictureBytes &&
      PictureFits(slot.request->Text())) {
    slot.picture = slot.request->Text();
  }
  slot.request.reset();
  slot.state = SlotState::Ready;
  slot.loadedAt = Now();
  Queue(slot, AdEvent::Loaded);
}

bool HouseAdNetwork::Ready(const Slot& slot) const {
  // Expiry is judged at each question and changes no state. With an expiry of 60 seconds, an ad
  // loaded at 100 is ready at 159.9 and no longer at 160.
  return slot.state == SlotState::Ready && Now() - slot.loadedAt < settings.expirySeconds;
}

void HouseAdNetwork::Show(Slot& slot, bool video) {
  if (!Ready(slot) || screen) return;
  // The card and picture move into members because the screen only points at them. The slot can
  // then load its next ad while this one is showing.
  shownCard = std::move(slot.card);
  shownPicture = std::move(slot.picture);
  slot.state = SlotState::Idle;
  showing = &slot;
  AdScreen shown;
  shown.serial = ++showings;
  shown.card = &shownCard;
  shown.rewarded = video;
  shown.length = video ? shownCard.videoSeconds : catalogue.CloseAfterSeconds();
  // A video may be closed from the start, at the cost of its reward. An interstitial waits for
  // Poll to reach its length, unless the catalogue sets that to 0.
  shown.canClose = video || shown.length <= 0;
  shown.picture = {reinterpret_cast<const std::uint8_t*>(shownPicture.data()), shownPicture.size()};
  screen = shown;
  screenOpenedAt = Now();
  Queue(slot, AdEvent::Opened);
  if (video) Queue(slot, AdEvent::Started);
}

void HouseAdNetwork::CloseScreen() {
  if (!screen || !screen->canClose) return;
  screen.reset();
  // Queued before showing is cleared, since the event needs the slot that opened the ad.
  Queue(*showing, AdEvent::Closed);
  showing = nullptr;
}

void HouseAdNetwork::ClickScreen() {
  if (!screen || screen->card->link.empty() || !HouseAdCatalogue::IsHttpAddress(screen->card->link)) return;
  // LeftApplication is queued only when openUrl is set and reports success; the ad stays on the
  // screen either way.
  if (settings.openUrl && settings.openUrl(screen->card->link)) Queue(*showing, AdEvent::LeftApplication);
}

void HouseAdNetwork::Queue(Slot& slot, AdEvent event, std::string message) { pending.push_back({&slot, event, std::move(message)}); }

void HouseAdNetwork::Poll() {
  // Comes first, so that replies finishing in this call are picked up by the checks below, and
  // their events go out in the same Poll.
  http->Poll();
  if (catalogueRequest && catalogueRequest->IsDone()) TakeCatalogue();
  const auto arrived = [this](Slot& slot) {
    if (slot.state == SlotState::FetchingPicture && slot.request && slot.request->IsDone()) FinishPicture(slot);
  };
  arrived(interstitial);
  arrived(rewarded);
  for (auto& [unit, slot] : units) arrived(slot);
  if (screen) {
    screen->elapsed = Now() - screenOpenedAt;
    if (screen->elapsed >= screen->length) {
      screen->canClose = true;
      // rewardEarned keeps the reward to one per showing, though this branch runs on every later
      // Poll. A 20-second video closed after 12 never gets here; one left open earns at the first
      // Poll at or past 20.
      if (screen->rewarded && !screen->rewardEarned) {
        screen->rewardEarned = true;
        Queue(*showing, AdEvent::Rewarded);
      }
    }
  }
  // A listener may load again or show from its handler: deliver a copy.
  std::vector<Pending> due;
  // Events queued by a handler land in the emptied pending and wait for the next Poll, so this
  // loop ends even if handlers keep loading.
  due.swap(pending);
  for (const Pending& p : due) {
    // Looked up at delivery, not when queued: a slot released by an earlier handler in this batch
    // has no listener and its event is dropped.
    if (p.slot->listener) p.slot->listener(p.event, p.message);
  }
}

}  // namespace platform::ads
