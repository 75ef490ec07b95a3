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

namespace herotest {

class PowerUpScene : public HeroScene {
 public:
  void SetUp() override {
    HeroScene::SetUp();
    std::string error;
    ASSERT_TRUE(SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, &error)) << error;
    ASSERT_TRUE(AllLanguages::Load(PLOVANTIX_TEST_CONTENT, Modules::coinBonusInvite, &error)) << error;

    play = e.CreateObject("Play");
    container = e.CreateObject("MesItems", play);
    engine::Object* templates = e.CreateObject("Templates", play);
    for (const char* name : {"PanelShowEatItemsLeft", "PanelShowEatItemsRight"}) {
      engine::Object* t = e.CreateObject(name, templates);
      e.CreateObject("Icon", t)->AddComponent<engine::Image>();
      e.CreateObject("RunTime", t)->AddComponent<engine::Image>();
      e.CreateObject("Number", t)->AddComponent<engine::Text>();
    }
    templates->SetActive(false);
    xpointText = e.CreateObject("XPoint", play)->AddComponent<engine::Text>();
    Modules::containMesItems = container;
    Modules::panelShowEatItemsLeft = Modules::panelShowEatItemsRight = nullptr;  // found beside the container
    Modules::textXPointPlay = xpointText;
    Modules::totalKey = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
    Modules::totalSkis = 5;
    for (int* level : {&Modules::levelUpgradePower, &Modules::levelUpgradeMagnet, &Modules::levelUpgradeRocket,
                       &Modules::levelUpgradeXPoint, &Modules::levelUpgradeCable, &Modules::levelUpgradeSkis}) {
      *level = 0;
    }
  }
  void TearDown() override {
    Modules::containMesItems = nullptr;
    Modules::panelShowEatItemsLeft = Modules::panelShowEatItemsRight = nullptr;
    Modules::textXPointPlay = nullptr;
    HeroScene::TearDown();
  }

  PanelShowUseItem* Panel(TypeItems kind) const { return PanelShowUseItem::FindPanel(kind); }

  engine::Object* play = nullptr;
  engine::Object* container = nullptr;
  engine::Text* xpointText = nullptr;
};

}  // namespace herotest
