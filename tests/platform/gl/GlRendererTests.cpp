/*
 * Draws small scenes into a hidden window and judges the renderer by the pixels it reads back and
 * by its draw statistics. The fixture sets up a context, an engine, a camera with a black
 * background and a light; a test adds its objects, calls Draw and samples a few pixels. Draw has
 * to come before any sampling or look at the statistics, since it refreshes both. Colour checks
 * use wide bounds, so shading and rounding may vary a little. A derived fixture adds a sky mesh.
 */
#include "platform/gl/GlRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/particles/ParticleSystem.h"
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
#include <utility>
#include <vector>

namespace platform::gl::test {
namespace {

// Also the canvas reference resolution in the interface tests, so one canvas unit covers one
// pixel.
constexpr int kSize = 64;

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip during SetUp keeps the test body from running, so no test touches the renderer
    // without a context.
    if (!context.Ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    std::string error;
    ASSERT_TRUE(renderer.Initialize(&error)) << error;
    // Matches the size passed to Render, so the engine and the renderer agree on the shape of the
    // screen.
    engine.GetInput().SetScreenSize(kSize, kSize);
    engine::Object* eye = engine.CreateObject("Camera");
    eye->SetPosition({0, 0, -5});
    camera = eye->AddComponent<render::Camera>();
    camera->clearFlags = render::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    engine.CreateObject("Sun")->AddComponent<render::Light>();  // shines along +z, onto the boxes' fronts
  }

  // The boxes share one mesh, but each gets a material of its own, so a test can change the shader
  // or queue of one without touching the rest.
  render::MeshRenderer* AddBox(engine::Vector3 at, engine::Color color) {
    engine::Object* o = engine.CreateObject("Box");
    o->SetPosition(at);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->SetMesh(box);
    auto material = std::make_shared<render::Material>();
    material->SetMainColor(color);
    r->SetMaterial(material);
    return r;
  }

  const std::uint8_t* Pixel(int x, int yFromTop) {
    // Four bytes per pixel, rows from the top: the centre (32, 32) starts at byte (32 * 64 + 32) *
    // 4 = 8320. The pointer leads into the buffer that the next Draw refills, so fetch it again
    // after drawing.
    return pixels.data() + (static_cast<size_t>(yFromTop) * kSize + x) * 4;
  }

  void Draw() {
    // The frame runs first, so the picture shows the scene after the components have updated.
    engine.Frame(1.0 / 60);
    renderer.Render(engine, kSize, kSize);
    renderer.ReadPixels(kSize, kSize, pixels);
  }

  // Must stay ahead of the renderer: members are destroyed in reverse order, so the context is
  // still there when the renderer goes.
  test::GlTestContext context{kSize, kSize};
  engine::Engine engine;
  GlRenderer renderer;
  render::Camera* camera = nullptr;
  std::shared_ptr<render::Mesh> box = std::make_shared<render::Mesh>(render::Mesh::CreateBox());
  std::shared_ptr<render::Mesh> quad = std::make_shared<render::Mesh>(render::Mesh::CreateQuad());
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
  // Thirty rows of ten, x from -5 to 4 and z from 0 to 116, set below eye level.
  for (int i = 0; i < 300; ++i) AddBox({static_cast<float>(i % 10) - 5, -2, static_cast<float>(i / 10) * 4}, {0, 1, 0, 1});
  Draw();
  // Each box has its own material object, so joining them into one draw goes by how the materials
  // look, not by which object they are.
  EXPECT_EQ(renderer.Stats().drawCalls, 1);
  // A box has 24 vertices, four for each of six faces; the full count shows that none of the 300
  // was left out.
  EXPECT_EQ(renderer.Stats().worldVertices, 300 * 24);
}

// What cannot show is not drawn: wholly behind the camera, past the far plane, past the end of the
// fog (with a margin for the world bend), or a detail past its own distance. The camera is at z -5
// looking along +z; a unit box reaches 0.87 m from its centre.
TEST_F(GlRendererTest, MeshesThatCannotShowAreLeftOut) {
  // A separate mesh, because setting the distance on the shared box would affect the other cases.
  auto detail = std::make_shared<render::Mesh>(render::Mesh::CreateBox());
  detail->detailDistance = 30;
  struct Case {
    const char* name;
    engine::Vector3 at;
    bool useDetail;
    float fogEnd;  // 0: no fog
    bool drawn;
  };
  // Distances count from the camera at z -5. At z -8 a box is 3 m behind and cannot reach the
  // view; at -5.5 it is 0.5 m behind and its 0.87 m reach still can. With fog ending at 20 m, 35 m
  // is within the margin and 65 m is past it. The detail limit of 30 m lies between 25 and 45 m.
  const Case cases[] = {
      {"just ahead", {0, 0, 0}, false, 0, true},
      {"wholly behind the camera", {0, 0, -8}, false, 0, false},
      {"around the camera", {0, 0, -5.5f}, false, 0, true},
      {"past the far plane", {0, 0, 1100}, false, 0, false},
      {"within the fog's margin", {0, 0, 30}, false, 20, true},
      {"past the fog's end and its margin", {0, 0, 60}, false, 20, false},
      {"a detail within its distance", {0, 0, 20}, true, 0, true},
      {"a detail past its distance", {0, 0, 40}, true, 0, false},
  };
  auto& settings = engine.GetSystem<render::RenderSettings>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render::MeshRenderer* r = AddBox(c.at, {1, 0, 0, 1});
    if (c.useDetail) r->SetMesh(detail);
    settings.fog = c.fogEnd > 0;
    settings.fogStartDistance = 0;
    settings.fogEndDistance = c.fogEnd;
    Draw();
    EXPECT_EQ(renderer.Stats().worldVertices, c.drawn ? 24 : 0);
    // Checked beside the vertex count, so a box that is missing for some other reason does not
    // pass as culled.
    EXPECT_EQ(renderer.Stats().culled, c.drawn ? 0 : 1);
    // Each case needs the scene to itself, as the counts above are for a single box.
    engine.Destroy(&r->GetObject());
  }
  settings.fog = false;
}

TEST_F(GlRendererTest, FogTurnsFarSurfacesIntoTheFogColour) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  auto& settings = engine.GetSystem<render::RenderSettings>();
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
  // A game gives its layers the colours their colliders are drawn in; a layer without one draws none.
  ASSERT_TRUE(engine::Layers::Define(8, "TestRoad", {0.52f, 0.56f, 0.60f, 1}));
  ASSERT_TRUE(engine::Layers::Define(9, "TestHidden"));
  engine::Object* hidden = engine.CreateObject("Hidden");
  hidden->SetLayer(9);
  hidden->SetPosition({0, 0, -2});  // in front of the road, between it and the camera
  hidden->AddComponent<physics::BoxCollider>()->size = {1, 1, 1};
  engine::Object* road = engine.CreateObject("Road");
  road->SetLayer(8);
  road->AddComponent<physics::BoxCollider>()->size = {2, 2, 2};
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  // The road is grey, so the channels are added: unshaded it would give about 133 + 143 + 153 =
  // 429, which leaves room for lighting.
  EXPECT_GT(centre[0] + centre[1] + centre[2], 200);
  // The same scene with the switch off shows that the colour came from the collider and not from a
  // mesh.
  renderer.drawColliderBoxes = false;
  Draw();
  EXPECT_LT(Pixel(kSize / 2, kSize / 2)[0], 10);
}

TEST_F(GlRendererTest, TheWorldBendMovesDistantGeometrySidewaysOnScreen) {
  // Four metres wide, so that it still covers the middle pixel from 25 m away.
  AddBox({0, 0, 20}, {1, 0, 0, 1})->GetObject().SetLocalScale({4, 4, 4});
  Draw();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200) << "straight ahead without a bend";
  auto* curved = engine.CreateObject("Curve")->AddComponent<render::CurvedWorld>();
  curved->horizontalBend = 20;  // 0.02 x 25^2: about 12 m to the right at the box
  Draw();
  // A shift of about 12 m is far more than the box's half width of 2 m.
  EXPECT_LT(Pixel(kSize / 2, kSize / 2)[0], 10) << "the box has left the middle";
  curved->SetEnabled(false);
  Draw();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200) << "flat again once the effect is off";
}

TEST_F(GlRendererTest, ACameraWithATargetFillsItsPictureAndARawImageShowsIt) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  // Width and height differ, so mixing them up would show; the picture is then stretched over the
  // square screen.
  auto target = std::make_shared<render::RenderTexture>(16, 24);
  target->readBack = true;
  engine::Object* side = engine.CreateObject("LiveView");
  side->SetPosition({0, 0, -5});
  auto* live = side->AddComponent<render::Camera>();
  live->clearFlags = render::CameraClearFlags::SolidColor;
  live->backgroundColor = {0, 1, 0, 1};
  live->SetTargetTexture(target);
  camera->GetObject().SetActive(false);  // the screen shows only the interface
  engine::Object* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<ui::Canvas>()->referenceResolution = {kSize, kSize};
  engine::Object* view = engine.CreateObject("View", canvas);
  ui::RectTransform::Ensure(*view)->SetSizeDelta({kSize, kSize});
  view->AddComponent<ui::RawImage>()->SetRenderTexture(target);
  const std::uint64_t before = target->Version();
  Draw();
  // The version tells users of the texture that its contents are new, so drawing into it has to
  // raise it.
  EXPECT_GT(target->Version(), before);
  // Row 12 of 24 and column 8 of 16, the middle whichever end the rows start from. The first
  // pixel, used below, is likewise a corner either way.
  const render::Color32 middle = target->Pixels()[12 * 16 + 8];
  EXPECT_GT(middle.r, 200) << "the box in the middle of the small picture";
  const render::Color32 corner = target->Pixels()[0];
  EXPECT_GT(corner.g, 240) << "the live view's own background";
  EXPECT_GT(Pixel(1, 1)[1], 240) << "the raw image shows the picture on screen";
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200);
}

TEST_F(GlRendererTest, TheCanvasDrawsOverTheWorld) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  engine::Object* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<ui::Canvas>()->referenceResolution = {kSize, kSize};
  engine::Object* panel = engine.CreateObject("Panel", canvas);
  ui::RectTransform::Ensure(*panel)->SetSizeDelta({4, 4});
  panel->AddComponent<ui::Image>()->SetColor({1, 1, 1, 1});
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre[1], 240) << "white panel over the red box";
  // The panel is 4 pixels wide around the centre and reaches 2 to each side, so 4 to the right is
  // the box again.
  EXPECT_GT(Pixel(kSize / 2 + 4, kSize / 2)[0], 200);
  EXPECT_LT(Pixel(kSize / 2 + 4, kSize / 2)[1], 30);
}

// A sky of two quads 1 m ahead of and behind its object, green ahead (brighter at the top) and blue
// behind: a small mesh that would hide the whole scene if it were drawn like other geometry.
class SkyTest : public GlRendererTest {
 protected:
  // The returned pointer is not owning; it stays usable because the mesh renderer holds the
  // material.
  render::Material* AddSky() {
    auto mesh = std::make_shared<render::Mesh>();
    const engine::Color top{0, 1, 0, 1}, bottom{0, 0.3f, 0, 1}, behind{0, 0, 1, 1};
    for (float z : {1.0f, -1.0f}) {
      // The second quad's corners start at 4, so its indices become 4, 5, 6 and 4, 6, 7.
      const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
      for (auto [x, y] : {std::pair{-0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}, {0.7f, -0.7f}}) {
        mesh->vertices.push_back({x, y, z});
        // The quad behind is one flat blue, while the one ahead takes its green from the height of
        // the corner.
        mesh->colors.push_back(z < 0 ? behind : y > 0 ? top : bottom);
      }
      for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
    }
    engine::Object* sky = engine.CreateObject("Sky");
    sky->SetPosition({40, 0, 300});  // the sky goes with the camera wherever its object is
    auto* r = sky->AddComponent<render::MeshRenderer>();
    r->SetMesh(mesh);
    auto material = std::make_shared<render::Material>("Sky");
    r->SetMaterial(material);
    return material.get();
  }
};

TEST_F(SkyTest, TheSkyIsBehindEverythingWithItsOwnGradient) {
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  AddSky();
  Draw();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[0], 200) << "the box in front of a sky 1 m from the camera";
  // Rows count from the top, so row 2 is high in the sky and row 61 is low.
  const std::uint8_t* high = Pixel(kSize / 2, 2);
  const std::uint8_t* low = Pixel(kSize / 2, kSize - 3);
  EXPECT_LT(high[0], 10);
  // Green runs from about 77 at the lower corners to 255 at the upper ones. The screen may show
  // just part of that range, hence a margin of 60.
  EXPECT_GT(high[1], low[1] + 60) << "vertex colours shade the sky from top to bottom";
  EXPECT_GT(low[1], 40);
}

TEST_F(SkyTest, FogAndTheBendLeaveTheSkyAloneAndItsRotationTurnsIt) {
  render::Material* sky = AddSky();
  auto& settings = engine.GetSystem<render::RenderSettings>();
  settings.fog = true;
  settings.fogColor = {1, 0, 1, 1};
  settings.fogStartDistance = 0;
  // The sky quads are 1 m away, past the end of this fog, so fog applied to them would turn them
  // fully magenta.
  settings.fogEndDistance = 0.5f;
  engine.CreateObject("Curve")->AddComponent<render::CurvedWorld>()->horizontalBend = 50;
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_LT(centre[0], 10) << "no fog on the sky";
  EXPECT_GT(centre[1], 100) << "the green half, unbent, straight ahead";
  // In degrees: half a turn exchanges the quad ahead and the one behind.
  sky->SetFloat("_Rotation", 180);
  Draw();
  centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre[2], 240) << "turned half round, the blue half is ahead";
  EXPECT_LT(centre[1], 10);
}

// Blended draws: a 50 % black shadow disc and two half-transparent panes in front of the red box.
TEST_F(GlRendererTest, ShadowsAndTransparentSurfacesBlendOverOpaqueOnes) {
  // Starts from a box for its object and material, then swaps in the flat quad.
  auto pane = [&](engine::Vector3 at, engine::Color color, const char* shader, int queue) {
    render::MeshRenderer* r = AddBox(at, color);
    r->SetMesh(quad);
    r->GetObject().SetLocalScale({0.6f, 0.6f, 1});
    r->GetMaterial()->shaderName = shader;
    r->GetMaterial()->renderQueue = queue;
  };
  // Added before the box they cover: blended geometry waits for the opaque.
  pane({0, 0, -1.6f}, {0, 0, 0, 0.5f}, "Shadow", 2000);
  // Scaled by 3, its front face is at z -1.5, just 0.1 m behind the shadow at -1.6.
  AddBox({0, 0, 0}, {1, 0, 0, 1})->GetObject().SetLocalScale({3, 3, 3});
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  // Black at half opacity over full red leaves 255 / 2, about 128.
  EXPECT_NEAR(centre[0], 128, 25) << "half the red shows through the shadow";
  EXPECT_GT(Pixel(kSize / 2 + 12, kSize / 2)[0], 200) << "beside the disc the box is untouched";
}

TEST_F(GlRendererTest, TransparentSurfacesAreDrawnBackToFront) {
  auto pane = [&](float z, engine::Color color) {
    render::MeshRenderer* r = AddBox({0, 0, z}, color);
    r->SetMesh(quad);
    r->GetObject().SetLocalScale({2, 2, 1});
    r->GetMaterial()->renderQueue = 3000;
    r->GetMaterial()->shaderName = "Unlit/Color";
  };
  // Added in the opposite order to the one needed, so drawing in order of creation would fail.
  pane(-2, {0, 1, 0, 0.5f});  // near, added first
  pane(0, {0, 0, 1, 0.5f});   // far
  Draw();
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  // Far blue first, near green over it: green 1/2, blue 1/4 of full.
  EXPECT_NEAR(centre[1], 128, 20);
  // Drawn the other way round, the values would change places: green about 64 and blue about 128.
  EXPECT_NEAR(centre[2], 64, 20);
}

TEST_F(GlRendererTest, ParticlesFaceTheCameraAndEverySystemSharesOneDraw) {
  auto* sun = engine.CreateObject("Sun2")->AddComponent<render::Light>();
  sun->SetEnabled(false);
  std::vector<particles::ParticleSystem*> systems;
  for (float x : {0.0f, 1.5f}) {
    engine::Object* o = engine.CreateObject("Sparks");
    o->SetPosition({x, 0, 0});
    auto* p = o->AddComponent<particles::ParticleSystem>();
    // Keeps the system from emitting by itself, so the particles are those of Emit below.
    p->playOnAwake = false;
    p->shape = particles::ParticleShape::Point;
    // No speed and a life of ten seconds keep the particles in place through the few frames drawn
    // here.
    p->startSpeed = {0, 0};
    p->startLifetime = {10, 10};
    p->startSize = {1.5f, 1.5f};
    p->startColor = {{1, 1, 0, 1}, {1, 1, 0, 1}};
    p->Emit(3);
    systems.push_back(p);
  }
  Draw();
  // Two systems with three particles each, and no other geometry in the scene to add a call.
  EXPECT_EQ(renderer.Stats().drawCalls, 1) << "six particles of two systems";
  const std::uint8_t* centre = Pixel(kSize / 2, kSize / 2);
  EXPECT_GT(centre[0], 200);
  EXPECT_GT(centre[1], 200) << "yellow, its own colour, unlit";
  EXPECT_LT(Pixel(kSize / 2, kSize / 2 - 20)[0], 10) << "a round dot, not the whole screen";
  // Looking at them from the side they still face the camera.
  camera->GetObject().SetPosition({-5, 0, 0});
  // From x -5 a yaw of 90 degrees looks along +x. Quads fixed in the first view's plane would now
  // be edge-on and nearly vanish.
  camera->GetObject().SetEulerAngles({0, 90, 0});
  Draw();
  EXPECT_GT(Pixel(kSize / 2, kSize / 2)[1], 200);
  for (auto* p : systems) p->Clear();
  Draw();
  EXPECT_LT(Pixel(kSize / 2, kSize / 2)[1], 10) << "no particles, nothing drawn";
}

}  // namespace
}  // namespace platform::gl::test
