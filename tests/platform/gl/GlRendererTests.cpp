#include "platform/gl/GlRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CurvedWorld.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/gl/GlTestContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace gl {
namespace {

constexpr int kSize = 64;

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!context.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    std::string error;
    ASSERT_TRUE(renderer.Initialize(&error)) << error;
    engine.GetInput().SetScreenSize(kSize, kSize);
    engine::Object* eye = engine.CreateObject("Camera");
    eye->SetPosition({0, 0, -5});
    camera = eye->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    engine.CreateObject("Sun")->AddComponent<engine::Light>();  // shines along +z, onto the boxes' fronts
  }

  engine::MeshRenderer* AddBox(engine::Vector3 at, engine::Color color) {
    engine::Object* o = engine.CreateObject("Box");
    o->SetPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->SetMesh(box);
    auto material = std::make_shared<engine::Material>();
    material->SetMainColor(color);
    r->SetMaterial(material);
    return r;
  }

  const std::uint8_t* Pixel(int x, int yFromTop) {
    return pixels.data() + (static_cast<size_t>(yFromTop) * kSize + x) * 4;
  }

  void Draw() {
    engine.Frame(1.0 / 60);
    renderer.Render(engine, kSize, kSize);
    renderer.ReadPixels(kSize, kSize, pixels);
  }

  test::GlTestContext context{kSize, kSize};
  engine::Engine engine;
  GlRenderer renderer;
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Mesh> box = std::make_shared<engine::Mesh>(engine::Mesh::CreateBox());
  std::vector<std::uint8_t> pixels;
};

TEST_F(GlRendererTest, ALitBoxShowsItsColourInTheMiddleOfTheScreen) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre[0], 200);
  EXPECT_LT(centre[1], 30);
  const std::uint8_t* corner = Pixel(1, 1);
  EXPECT_LT(corner[0], 10) << "the background stays clear";
}

TEST_F(GlRendererTest, ManyBoxesOfOneLookNeedOneDrawCall) {
  for (int i = 0; i < 300; ++i) AddBox({static_cast<float>(i % 10) - 5, -2, static_cast<float>(i / 10) * 4}, {0, 1, 0, 1});
  Draw();
  EXPECT_EQ(renderer.Stats().drawCalls, 1);
  EXPECT_EQ(renderer.Stats().worldVertices, 300 * 24);
}

TEST_F(GlRendererTest, FogTurnsFarSurfacesIntoTheFogColour) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  auto& settings = engine.GetSystem<engine::RenderSettings>();
  settings.fog = true;
  settings.fogColor = {0, 0, 1, 1};
  settings.fogStartDistance = 0;
  settings.fogEndDistance = 2;  // the box's face is 4.5 m away: all fog
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_LT(centre[0], 10);
  EXPECT_GT(centre[2], 240);
}

TEST_F(GlRendererTest, RoadCollidersWithoutMeshesAreDrawnAsBoxes) {
  engine::Object* road = engine.CreateObject("Road");
  road->SetLayer(8);
  road->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre[0] + centre[1] + centre[2], 200);
  renderer.drawColliderBoxes = false;
  Draw();
  EXPECT_LT(Pixel(kSize / 2, kSize / 2)[0], 10);
}

TEST_F(GlRendererTest, TheWorldBendMovesDistantGeometrySidewaysOnScreen) {
  AddBox({0, 0, 20}, {1, 0, 0, 1})->GetObject().SetLocalScale({4, 4, 4});
  Draw();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200) << "straight ahead without a bend";
  auto* curved = engine.CreateObject("Curve")->AddComponent<engine::CurvedWorld>();
  curved->horizontalBend = 20;  // 0.02 x 25^2: about 12 m to the right at the box
  Draw();
  EXPECT_LT(Pixel(kSize / 2, kSize / 2)[0], 10) << "the box has left the middle";
  curved->SetEnabled(false);
  Draw();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200) << "flat again once the effect is off";
}

TEST_F(GlRendererTest, ACameraWithATargetFillsItsPictureAndARawImageShowsIt) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  auto target = std::make_shared<engine::RenderTexture>(16, 24);
  target->readBack = true;
  engine::Object* side = engine.CreateObject("LiveView");
  side->SetPosition({0, 0, -5});
  auto* live = side->AddComponent<engine::Camera>();
  live->clearFlags = engine::CameraClearFlags::SolidColor;
  live->backgroundColor = {0, 1, 0, 1};
  live->SetTargetTexture(target);
  camera->GetObject().SetActive(false);  // the screen shows only the interface
  engine::Object* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>()->referenceResolution = {kSize, kSize};
  engine::Object* view = engine.CreateObject("View", canvas);
  engine::RectTransform::Ensure(*view)->SetSizeDelta({kSize, kSize});
  view->AddComponent<engine::RawImage>()->SetRenderTexture(target);
  const std::uint64_t before = target->Version();
  Draw();
  EXPECT_GT(target->Version(), before);
  const engine::Color32 middle = target->Pixels()[12 * 16 + 8];
  EXPECT_GT(middle.r, 200) << "the box in the middle of the small picture";
  const engine::Color32 corner = target->Pixels()[0];
  EXPECT_GT(corner.g, 240) << "the live view's own background";
  EXPECT_GT(Pixel(1, 1)[1], 240) << "the raw image shows the picture on screen";
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200);
}

TEST_F(GlRendererTest, TheCanvasDrawsOverTheWorld) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  engine::Object* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>()->referenceResolution = {kSize, kSize};
  engine::Object* panel = engine.CreateObject("Panel", canvas);
  engine::RectTransform::Ensure(*panel)->SetSizeDelta({4, 4});
  panel->AddComponent<engine::Image>()->SetColor({1, 1, 1, 1});
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre[1], 240) << "white panel over the red box";
  EXPECT_GT(Pixel(kSize / 2 + 4, kSize / 2)[0], 200);
  EXPECT_LT(Pixel(kSize / 2 + 4, kSize / 2)[1], 30);
}

}  // namespace
}  // namespace gl
