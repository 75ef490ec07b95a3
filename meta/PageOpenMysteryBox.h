#pragma once
// The mystery-box page: a closed box stands on screen; a tap opens it with an explosion, and half a
// second later a reward drawn by chance (coins 40 %, keys 20 %, hoverboards, head starts 15 % each,
// score boosters 10 %) is credited and shown with its amount, name and description. Taps are refused
// for a second after the box opens. Boxes picked up in a run are opened one after another; when
// none is left the next tap goes on to the page named by Modules::nextPageOpenBox (the results page
// after a run, the shop after buying a box there). The device's back key taps too.

#include "platform/engine/Behaviour.h"

#include <string>
#include <vector>

namespace platform::ui {
class Text;
}  // namespace platform::ui

namespace meta {
class PageOpenMysteryBox : public platform::engine::Behaviour<PageOpenMysteryBox> {
 public:
  static constexpr const char* kClassName = "PageOpenMysteryBox";
  static void Register(platform::engine::ClassBuilder<PageOpenMysteryBox>& b);

  enum Kind { kCoins = 0, kKeys = 1, kHoverboards = 2, kHeadStarts = 3, kScoreBoosters = 4 };

  void Awake() override;       // the page appears in the state dump as "openBox"
  void OnDestroy() override;
  void Update() override;      // the back key

  void CallStart();            // prepares the next box
  void TapScene();             // opens the box, or goes on once it is open
  void CreateItemBonus();      // draws, credits and shows the reward (called 0.5 s after the tap)
  void AllowClickTap();        // taps are taken again (1 s after the tap)

  static int KindOfDraw(int r);  // the reward kind of a draw 0 … 99
  // Credits `amount` of `kind` to the profile and saves it; returns what was credited: coins rounded
  // to a hundred (at least 100), the stocks with a limit filled no further than the limit.
  static int Credit(int kind, int amount);

  std::vector<platform::engine::Object*> listItemBonus;  // the five reward templates, by kind
  platform::engine::Object* containItemBonus = nullptr;  // holder of the shown reward ("TriOpen")
  platform::engine::Object* mysteryBox = nullptr;        // template of the closed box
  platform::engine::Object* effectExplosion = nullptr;   // template of the opening effect
  platform::engine::Object* effectAura = nullptr;        // template of the glow ("TriOpen")
  platform::ui::Text *textKey = nullptr, *textCoin = nullptr, *textBox = nullptr;
  platform::ui::Text* textStatus = nullptr;
  platform::ui::Text *textTitleItem = nullptr, *textNoteItem = nullptr;
  float timeCreateItem = 0.5f;
  bool openDone = false;
  bool allowTap = true;
  platform::engine::Object *mysteryBoxUse = nullptr, *effectAuraUse = nullptr, *itemBonus = nullptr;

 private:
  platform::engine::Object* PageContainer();  // where the box and the aura stand
  void Replace(platform::engine::Object*& live, platform::engine::Object* original, platform::engine::Object* parent);
  void GoOn();                      // no box left: the page that follows

  int lastKind = -1, lastAmount = 0, lastCredited = 0;  // the last reward, for the dump
};
}  // namespace meta
