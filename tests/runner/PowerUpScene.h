/*
 * Builds the object tree and the shared state that the power-up tests work on. SetUp loads
 * settings and texts, makes the objects, then points the static fields of core::Modules at them.
 * Those fields outlive a test, so stock counts and levels are set anew each time, and TearDown
 * clears the pointers before the base scene goes.
 */
#pragma once
// The runner's small run (HeroScene) with what power-ups reach: the game's settings and texts, and the run page's timer panels (their container and the two column
// templates), every upgrade at level 0 and five boards in stock.

#include "core/GameIdentity.h"
#include "core/PanelShowUseItem.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/assets/GameTestAssets.h"
#include "tests/runner/HeroControllerTests.h"

#include <string>

namespace runner::test {

class PowerUpScene : public HeroScene {
 public:
  void SetUp() override {
    HeroScene::SetUp();
    std::string error;
    // A failed load leaves SetUp at once; GoogleTest then skips the test body but still calls
    // TearDown.
    ASSERT_TRUE(core::SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, &error)) << error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, core::Modules::coinBonusInvite, &error)) << error;

    play = e.CreateObject("Play");
    container = e.CreateObject("MesItems", play);
    platform::engine::Object* templates = e.CreateObject("Templates", play);
    for (const char* name : {"PanelShowEatItemsLeft", "PanelShowEatItemsRight"}) {
      platform::engine::Object* t = e.CreateObject(name, templates);
      e.CreateObject("Icon", t)->AddComponent<platform::ui::Image>();
      e.CreateObject("RunTime", t)->AddComponent<platform::ui::Image>();
      e.CreateObject("Number", t)->AddComponent<platform::ui::Text>();
    }
    // The templates sit beside the container, not in it, so a count of the container's children
    // does not include them.
    templates->SetActive(false);
    xpointText = e.CreateObject("XPoint", play)->AddComponent<platform::ui::Text>();
    core::Modules::containMesItems = container;
    core::Modules::panelShowEatItemsLeft = core::Modules::panelShowEatItemsRight = nullptr;  // found beside the container
    core::Modules::textXPointPlay = xpointText;
    core::Modules::totalKey = core::Modules::totalHeadStart = core::Modules::totalScoreBooster = 0;
    core::Modules::totalSkis = 5;
    for (int* level : {&core::Modules::levelUpgradePower, &core::Modules::levelUpgradeMagnet, &core::Modules::levelUpgradeRocket,
                       &core::Modules::levelUpgradeXPoint, &core::Modules::levelUpgradeCable, &core::Modules::levelUpgradeSkis}) {
      *level = 0;
    }
  }
  void TearDown() override {
    // Static pointers left set would point at this scene's objects in the next test.
    core::Modules::containMesItems = nullptr;
    core::Modules::panelShowEatItemsLeft = core::Modules::panelShowEatItemsRight = nullptr;
    core::Modules::textXPointPlay = nullptr;
    HeroScene::TearDown();
  }

  // Null when no panel of that kind is on show, which is how tests see that a timer has gone.
  core::PanelShowUseItem* Panel(core::TypeItems kind) const { return core::PanelShowUseItem::FindPanel(kind); }

  platform::engine::Object* play = nullptr;
  platform::engine::Object* container = nullptr;
  platform::ui::Text* xpointText = nullptr;
};

}  // namespace runner::test
