/*
 * Checks the language list dialog and the label that widens its background, on an engine and a
 * settings store in a temporary directory. SetUp loads texts and settings from the test content
 * and makes the store current before anything is built. The dialog test wires the object tree by
 * hand, opens the list, clicks a row and follows the choice to the global index, the saved value
 * and the RefreshProbe objects in place of the settings box, pause box and main page. The label
 * test sets a text and runs a frame before it reads the sizes.
 */
#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "meta/AutoScaleUILabel.h"
#include "meta/ButtonLanguage.h"
#include "meta/MessageListLanguage.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace meta::test {
using platform::engine::Object;

namespace {

// Receives the refresh messages a language change sends.
class RefreshProbe : public platform::engine::Behaviour<RefreshProbe> {
 public:
  static constexpr const char* kClassName = "RefreshProbe";
  // The strings have to match the messages the dialog sends; with a mismatch the counter stays at
  // 0 and the test fails.
  static void Register(platform::engine::ClassBuilder<RefreshProbe>& b) {
    b.Method("StartShowMessage", &RefreshProbe::StartShowMessage);
    b.Method("UpdateLanguages", &RefreshProbe::UpdateLanguages);
    b.Method("ChangeAllLanguage", &RefreshProbe::ChangeAllLanguage);
  }
  void StartShowMessage() { ++settings; }
  void UpdateLanguages() { ++pause; }
  void ChangeAllLanguage() { ++page; }
  int settings = 0, pause = 0, page = 0;
};

class LanguageDialogTest : public core::test::GameFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    ASSERT_TRUE(core::SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, &error)) << error;
    // The process id keeps test processes running side by side apart, and the removal below clears
    // what an earlier process with the same id left.
    dir = std::filesystem::temp_directory_path() / ("plovantix-lang-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    store = platform::store::SettingsStore::Open(dir.string(), core::GameIdentity::kStoreApplicationId);
    platform::store::SettingsStore::SetCurrent(store.get());
    // The index is global and the dialog test leaves it at 7, so it goes back to 0 before each
    // test.
    core::Modules::indexLanguage = 0;
  }
  void TearDown() override {
    // The current store is a raw pointer to `store`, so it is cleared before the store is
    // destroyed, and the directory goes last.
    platform::store::SettingsStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
    core::Modules::containMainGame = nullptr;
  }
  std::filesystem::path dir;
  std::unique_ptr<platform::store::SettingsStore> store;
  platform::engine::Engine e;
};

TEST_F(LanguageDialogTest, TheListShowsEverySupportedLanguageInItsOwnScriptAndChoosingOneSavesIt) {
  Object* box = e.CreateObject("ListLanguage");
  // Stays inactive until its fields are wired, so nothing run on activation meets a null pointer.
  box->SetActive(false);
  auto* dialog = box->AddComponent<MessageListLanguage>();
  dialog->textTitle = e.CreateObject("Title", box)->AddComponent<platform::ui::Text>();
  Object* content = e.CreateObject("Content", box);
  Object* item = e.CreateObject("Item", content);
  item->AddComponent<ButtonLanguage>();
  e.CreateObject("Avatar", item)->AddComponent<platform::ui::Image>();
  e.CreateObject("Name", item)->AddComponent<platform::ui::Text>();
  dialog->contentList = content;
  Object* settings = e.CreateObject("Settings");
  Object* pause = e.CreateObject("Pause");
  Object* page = e.CreateObject("Page");
  auto* settingsProbe = settings->AddComponent<RefreshProbe>();
  auto* pauseProbe = pause->AddComponent<RefreshProbe>();
  auto* pageProbe = page->AddComponent<RefreshProbe>();
  dialog->settingBox = settings;
  dialog->pauseBox = pause;
  core::Modules::containMainGame = page;
  box->SetActive(true);

  dialog->StartShowMessage();
  dialog->StartShowMessage();  // opening twice leaves one row per language
  e.Frame(1.0 / 60);
  // The template Item was the only child before the openings; 11 in total means it does not remain
  // as a twelfth row.
  ASSERT_EQ(content->ChildCount(), 11u);
  EXPECT_EQ(dialog->textTitle->GetText(), AllLanguages::menuLanguage[0]);
  for (size_t i = 0; i < 11; ++i) {
    Object* row = content->Child(i);
    EXPECT_EQ(row->FindChild("Name")->GetComponent<platform::ui::Text>()->GetText(), AllLanguages::listLanguage[i]);
    EXPECT_EQ(row->FindChild("Name")->GetComponent<platform::ui::Text>()->GetFont().path, AllLanguages::listFontLangA[i].path);
    EXPECT_NE(row->FindChild("Avatar")->GetComponent<platform::ui::Image>()->GetSprite(), nullptr);
    EXPECT_EQ(row->GetComponent<ButtonLanguage>()->indexLang, static_cast<int>(i));
  }

  // The global keeps the row's index, while the store keeps a code: row 7 is saved as "JP".
  content->Child(7)->GetComponent<ButtonLanguage>()->ClickButton();
  EXPECT_EQ(core::Modules::indexLanguage, 7);
  EXPECT_EQ(core::SaveLoadData::LoadData("SaveSetLanguage", true), "JP");
  EXPECT_EQ(settingsProbe->settings, 1);
  EXPECT_EQ(pauseProbe->pause, 1);
  EXPECT_EQ(pageProbe->page, 1) << "the main page's texts switch at once";

  dialog->ChangeLanguage(42);
  EXPECT_EQ(core::Modules::indexLanguage, 7) << "an index outside the list changes nothing";
}

TEST_F(LanguageDialogTest, ALabelBackgroundGrowsWithItsText) {
  Object* background = e.CreateObject("Background");
  auto* rect = platform::ui::RectTransform::Ensure(*background);
  rect->SetSizeDelta({150, 40});
  Object* label = e.CreateObject("Label", background);
  label->SetActive(false);
  platform::ui::RectTransform::Ensure(*label)->SetSizeDelta({130, 30});
  auto* text = label->AddComponent<platform::ui::Text>();
  auto* fit = label->AddComponent<AutoScaleUILabel>();
  fit->background = rect;
  label->SetActive(true);
  // 150 - 130, the margin between background and label, already there before a frame has run.
  EXPECT_FLOAT_EQ(fit->deltaWidth, 20);
  text->SetText("Twelve chars");
  e.Frame(1.0 / 60);
  // 7 x 12 = 84, and 100 + 84 = 184; the label keeps the margin of 20 and gets 164.
  EXPECT_FLOAT_EQ(rect->SizeDelta().x, 184) << "100 + 7 x 12";
  EXPECT_FLOAT_EQ(rect->SizeDelta().y, 40);
  EXPECT_FLOAT_EQ(label->GetComponent<platform::ui::RectTransform>()->SizeDelta().x, 164);
  // Lengths count UTF-16 units, not UTF-8 bytes: these three characters take one unit each, the
  // emoji below a surrogate pair.
  EXPECT_EQ(AutoScaleUILabel::Utf16Length("日本語"), 3);
  EXPECT_EQ(AutoScaleUILabel::Utf16Length("😀"), 2);
}

}  // namespace
}  // namespace meta::test
