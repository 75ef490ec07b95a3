// The catalogue's characters and boards side by side, drawn off-screen by the game's own renderer from
// the templates the game loads: the characters standing in their menu pose, the boards seen from
// above. Each stands out from the backdrop and looks unlike its neighbours. The pictures are written
// to the test's folder (kept with KEEP_SHOTS=1, whose path the test prints) to be looked at by eye.

#include "app/GameSession.h"
#include "core/Modules.h"
#include "platform/engine/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/text/TextRasterizer.h"
#include "runner/HeroController.h"
#include "tests/platform/gl/GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace app::test {
namespace {

constexpr int kWidth = 1120, kHeight = 400;
constexpr double kFrame = 1.0 / 60.0;
constexpr std::array<std::uint8_t, 3> kBackdrop{40, 48, 72};

class CharacterLineup : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!context.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    folder = std::filesystem::temp_directory_path() / ("plovantix-lineup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Options options;
    options.headless = true;
    options.profile = (folder / "profile").string();
    options.screenWidth = kWidth, options.screenHeight = kHeight;
    std::string error;
    ASSERT_TRUE(session.Start(options, &error)) << error;
    ASSERT_TRUE(renderer.Initialize(&error)) << error;
    platform::engine::Engine& e = session.GetEngine();
    for (int i = 0; i < 60 * 20 && e.ActiveSceneName() != "MainGame"; ++i) e.Frame(kFrame);
    ASSERT_EQ(e.ActiveSceneName(), "MainGame");
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    // Only the stage is drawn: every other root goes, the survivors with the templates included
    // (a copy of a template is made from the hidden template all the same).
    for (size_t i = 0; i < e.RootCount(); ++i) e.Root(i)->SetActive(false);
    stage = e.CreateObject("Lineup");
    platform::engine::Object* eye = e.CreateObject("Eye", stage);
    camera = eye->AddComponent<platform::render::Camera>();
    camera->clearFlags = platform::render::CameraClearFlags::SolidColor;
    camera->backgroundColor = {kBackdrop[0] / 255.0f, kBackdrop[1] / 255.0f, kBackdrop[2] / 255.0f, 1};
    camera->fieldOfView = 30;
    camera->depth = 100;
    platform::engine::Object* sun = e.CreateObject("Sun", stage);
    sun->SetEulerAngles({40, 160, 0});  // from above the camera, onto the fronts
    sun->AddComponent<platform::render::Light>();
  }
  void TearDown() override {
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove_all(folder);
  }

  // Draws the stage and writes it as `name`.png; the pixels from the top row down, RGBA.
  std::vector<std::uint8_t> Draw(const std::string& name) {
    platform::engine::Engine& e = session.GetEngine();
    for (int i = 0; i < 20; ++i) e.Frame(kFrame);
    renderer.Render(e, kWidth, kHeight);
    platform::text::RgbaImage image;
    image.width = kWidth;
    image.height = kHeight;
    renderer.ReadPixels(kWidth, kHeight, image.pixels);
    const std::string path = (folder / (name + ".png")).string();
    std::string error;
    EXPECT_TRUE(platform::text::TextRasterizer::WritePng(image, path, &error)) << error;
    std::printf("lineup picture: %s\n", path.c_str());
    return image.pixels;
  }

  // Per column of the picture (`columns` equal strips): the share of pixels off the backdrop and the
  // colours found there, in coarse steps.
  struct Column {
    int figure = 0;
    std::map<int, int> colours;
  };
  static std::vector<Column> Columns(const std::vector<std::uint8_t>& rgba, int columns) {
    std::vector<Column> out(static_cast<size_t>(columns));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
        if (std::abs(p[0] - kBackdrop[0]) + std::abs(p[1] - kBackdrop[1]) + std::abs(p[2] - kBackdrop[2]) < 24) continue;
        Column& c = out[static_cast<size_t>(x * columns / kWidth)];
        ++c.figure;
        ++c.colours[(p[0] / 48) * 100 + (p[1] / 48) * 10 + p[2] / 48];
      }
    }
    return out;
  }
  // How much two columns' colours differ: the pixels of one not matched by the other's.
  static int ColourDistance(const Column& a, const Column& b) {
    int d = 0;
    for (const auto& [colour, n] : a.colours) {
      const auto it = b.colours.find(colour);
      d += std::max(0, n - (it == b.colours.end() ? 0 : it->second));
    }
    return d;
  }

  void ExpectDistinctColumns(const std::vector<std::uint8_t>& rgba, int columns, int minimumFigure) {
    const auto c = Columns(rgba, columns);
    for (int i = 0; i < columns; ++i) {
      EXPECT_GT(c[static_cast<size_t>(i)].figure, minimumFigure) << "column " << i << " shows its model";
      for (int j = 0; j < i; ++j) {
        EXPECT_GT(ColourDistance(c[static_cast<size_t>(i)], c[static_cast<size_t>(j)]), minimumFigure / 4)
            << "columns " << j << " and " << i << " look alike";
      }
    }
  }

  platform::gl::test::GlTestContext context{kWidth, kHeight};
  GameSession session;
  platform::gl::GlRenderer renderer;
  std::filesystem::path folder;
  platform::engine::Object* stage = nullptr;
  platform::render::Camera* camera = nullptr;
};

TEST_F(CharacterLineup, TheSevenCharactersStandSideBySideEachInItsOwnBuildAndColours) {
  platform::engine::Engine& e = session.GetEngine();
  const auto& heroes = core::Modules::listHeroUse;
  ASSERT_EQ(heroes.size(), 7u);
  for (size_t i = 0; i < heroes.size(); ++i) {
    platform::engine::Object* hero = e.Instantiate(*heroes[i], stage);
    hero->SetActive(true);
    hero->SetLocalPosition({(static_cast<float>(i) - 3.0f) * 1.6f, 0, 0});
    hero->SetLocalEulerAngles({0, 180, 0});  // facing the camera
    auto* runner = hero->GetComponent<runner::HeroController>();
    ASSERT_NE(runner, nullptr);
    runner->SetupShowMenu(2);
    runner->PlayClip(runner->aniIdleMenu, 1, true);
  }
  camera->GetObject().SetLocalPosition({0, 1.15f, -7.5f});
  ExpectDistinctColumns(Draw("characters"), 7, 1500);
}

TEST_F(CharacterLineup, TheTenBoardsLieSideBySideEachWithItsOwnOutlineAndColours) {
  platform::engine::Engine& e = session.GetEngine();
  const auto& boards = core::Modules::listSkisUse;
  ASSERT_EQ(boards.size(), 10u);
  for (size_t i = 0; i < boards.size(); ++i) {
    platform::engine::Object* board = e.Instantiate(*boards[i], stage);
    board->SetActive(true);
    board->SetLocalPosition({(static_cast<float>(i) - 4.5f) * 1.05f, 0, 0});
  }
  // From above and behind, so the decks' tops and outlines show.
  camera->GetObject().SetLocalPosition({0, 5, -5});
  camera->GetObject().LookAt({0, 0, 0});
  ExpectDistinctColumns(Draw("boards"), 10, 800);
}

}  // namespace
}  // namespace app::test
