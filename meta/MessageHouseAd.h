#pragma once
// The house ad on the screen: a full-screen card over everything (the sponsor's picture, title,
// text and button on its colours) that follows what the advertising service shows. An interstitial
// keeps its close button back for its first seconds and counts them down; a rewarded video pulses
// its picture, fills its bar and counts down to the reward, with the close button there all along
// (closing early earns nothing). A tap on the card opens the sponsor's address.
//
// It lives on an object that is always on (the card itself is hidden while no ad shows).

#include "platform/engine/Behaviour.h"

#include <memory>

namespace platform::ui {
class Image;
class RawImage;
class Text;
}  // namespace platform::ui
namespace platform::render {
class Texture2D;
}  // namespace platform::render

namespace platform::ads {
struct AdScreen;
}  // namespace platform::ads

namespace meta {
class MessageHouseAd : public platform::engine::Behaviour<MessageHouseAd> {
 public:
  static constexpr const char* kClassName = "MessageHouseAd";
  static void Register(platform::engine::ClassBuilder<MessageHouseAd>& b);

  void Awake() override;      // the card appears in the state dump as "houseAd"
  void OnDestroy() override;
  void Update() override;     // follows the service's screen

  void ButtonCloseClick();
  void ButtonCardClick();

  platform::engine::Object* panel = nullptr;           // the full-screen card
  platform::ui::Image* background = nullptr;       // the card's colour
  platform::ui::Image* progress = nullptr;         // fills as a video runs (accent colour)
  platform::ui::RawImage* picture = nullptr;       // the sponsor's picture
  platform::ui::Text *textSponsored = nullptr, *textTitle = nullptr, *textBody = nullptr, *textAction = nullptr,
               *textCountdown = nullptr;
  platform::engine::Object* closeButton = nullptr;     // shown once the ad may close
  float pulse = 0.05f;                       // how much a video's picture swells and shrinks
  float pulsePeriod = 1.6f;                  // seconds

 private:
  void Fill(const platform::ads::AdScreen& screen);
  void ShowCountdown(const platform::ads::AdScreen& screen);

  int shownSerial = -1;                      // the showing the card was filled for
  int shownSeconds = -1;                     // the countdown on the card
  bool shownEarned = false;
  std::shared_ptr<platform::render::Texture2D> texture;
};
}  // namespace meta
