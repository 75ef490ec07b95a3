#pragma once
// House ads: sponsor cards from the game's own web service (its catalogue, see HouseAdCatalogue),
// or from the copy of the catalogue the game carries when the service does not answer. This is the
// desktop's advertising: networks that pay for third-party ads serve phones through their own SDKs
// and have no desktop counterpart, so none is built in.
//
// A load takes the next card in turn and fetches its picture (capped in bytes and pixels, PNG or
// JPEG; a card whose picture fails shows without one); the load completes on a later Poll. A loaded
// card expires after `expirySeconds`. Shown, an interstitial is the full-screen card whose close
// button waits the catalogue's closeAfterSeconds; a rewarded video is the card animated for its
// videoSeconds (15-30) with a countdown: Rewarded is sent once when it has run to its end, and
// closing it earlier sends Closed alone. A tap on the card opens its address (http and https only)
// and sends LeftApplication.

#include "platform/ads/AdsService.h"
#include "platform/ads/HouseAdCatalogue.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {
class HttpClient;
class HttpRequest;
}  // namespace platform::net

namespace platform::ads {
class HouseAdNetwork : public AdsService {
 public:
  struct Settings {
    std::string catalogueAddress;                     // the service's catalogue; "" = the carried copy only
    std::string fallbackFile;                         // the carried copy (a file of the game's content)
    std::function<double()> clock;                    // seconds that run while an ad shows; null = steady clock
    std::function<bool(const std::string&)> openUrl;  // the browser; null opens nothing
    double expirySeconds = 3600;                      // a loaded card is good this long
    std::size_t maxPictureBytes = 256 * 1024;         // larger pictures are left out
    int maxPictureSide = 1024;                        // wider or taller pictures are left out
  };

  explicit HouseAdNetwork(Settings settings);
  ~HouseAdNetwork() override;

  void Initialise() override;  // fetches the catalogue (again, when the last fetch fell back)
  void LoadInterstitial(const std::string& unitId, Listener listener) override;
  bool InterstitialLoaded() const override { return Ready(interstitial); }
  void ShowInterstitial() override { Show(interstitial, false); }
  void SetRewardedVideoListener(Listener listener) override { rewarded.listener = std::move(listener); }
  void LoadRewardedVideo(const std::string& unitId) override;
  bool RewardedVideoLoaded() const override { return Ready(rewarded); }
  void ShowRewardedVideo() override { Show(rewarded, true); }
  void Poll() override;

  void LoadUnitAd(const std::string& unitId, bool video, Listener listener) override;
  bool UnitAdLoaded(const std::string& unitId) const override;
  void ShowUnitAd(const std::string& unitId) override;
  void ReleaseUnitAd(const std::string& unitId) override;

  const AdScreen* Screen() const override { return screen ? &*screen : nullptr; }
  void CloseScreen() override;
  void ClickScreen() override;

  const std::string& CatalogueSource() const { return source; }  // "service", "content" or "" before any
  const HouseAdCatalogue& Catalogue() const { return catalogue; }

 private:
  enum class SlotState { Idle, WaitingForCatalogue, FetchingPicture, Ready };
  struct Slot {
    SlotState state = SlotState::Idle;
    AdCard card;
    std::string picture;                    // checked picture bytes
    std::shared_ptr<net::HttpRequest> request;   // the picture's fetch
    double loadedAt = 0;
    Listener listener;
    bool video = false;                     // a unit's ad shows as a video
  };

  double Now() const;
  bool Ready(const Slot& slot) const;
  void Load(Slot& slot);
  void TakeCard(Slot& slot);
  void TakeCatalogue();
  void FinishPicture(Slot& slot);
  void Show(Slot& slot, bool video);
  void Queue(Slot& slot, AdEvent event, std::string message = "");
  bool PictureFits(const std::string& bytes) const;

  Settings settings;
  std::unique_ptr<net::HttpClient> http;
  std::shared_ptr<net::HttpRequest> catalogueRequest;
  HouseAdCatalogue catalogue;
  std::string source;             // where the cards came from
  std::size_t nextCard = 0;       // cards are shown in turn
  Slot interstitial, rewarded;
  std::map<std::string, Slot> units;  // ads of their own unit; kept once made, so pointers to them stay good
  Slot* showing = nullptr;        // the slot whose card is on the screen
  AdCard shownCard;               // the card on the screen (the slot may load the next meanwhile)
  std::string shownPicture;
  std::optional<AdScreen> screen;
  double screenOpenedAt = 0;
  int showings = 0;
  struct Pending {
    Slot* slot;
    AdEvent event;
    std::string message;
  };
  std::vector<Pending> pending;   // events until the next Poll
};
}  // namespace platform::ads

