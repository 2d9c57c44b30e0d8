#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/window/Picture.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;
using window_test::Picture;

namespace fs = std::filesystem;

namespace {

std::string Describe(const Vec3& c) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", c.x, c.y, c.z);
  return text;
}

bool Near(const Vec3& a, const Vec3& b, float tolerance) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tolerance))); }

/// The game run by its executable in a window on Xvfb, writing its last frame, next to the same run
/// headless in this process: the model says where things are, the picture must show them there.
class ScreenshotTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }

  /// Runs `frames` of `scene` both ways, replaying a pointer script if one is given.
  void Shoot(const std::string& scene, int frames, const fs::path& input = {}) {
    if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
    const fs::path png = out_.Path() / "frame.png";
    std::string command = window_test::Quote(HF_GAME_EXE) + " --assets " + window_test::Quote(AssetsDir()) +
                          " --scene " + scene + " --frames " + std::to_string(frames) + " --seed 1234 --data-dir " +
                          window_test::Quote(out_.Path() / "data") + " --screenshot " + window_test::Quote(png);
    if (!input.empty()) command += " --input " + window_test::Quote(input);
    const auto run = window_test::RunUnderXvfb(command);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("window: 1280x720"), std::string::npos) << "it ran headless:\n" << run.output;
    ASSERT_TRUE(picture.Load(png)) << png;
    ASSERT_EQ(picture.Width(), Screen::Width());
    ASSERT_EQ(picture.Height(), Screen::Height());

    ASSERT_NE(engine().Scenes().Load(scene), nullptr);
    if (!input.empty()) engine().Input().SetPointerSource(ScriptedPointerSource::FromFile(input));
    Step(frames);
    camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    background = Vec3(camera->BackgroundColor());
    engine().Ui().CollectDrawItems(ui);
  }

  /// Where a world point shows, in screen pixels.
  Vec2 OnScreen(const Vec3& world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0) << "behind the camera";
    return Vec2(s);
  }
  const UiDrawItem& Drawn(const std::string& name) const {
    for (const UiDrawItem& item : ui)
      if (item.graphic->gameObject().Name() == name) return item;
    ADD_FAILURE() << name << " is not drawn";
    return ui.front();
  }
  /// A point of a drawn graphic's rectangle by fractions of its width and height.
  static Vec2 InRect(const UiDrawItem& item, float u, float v) {
    const Vec3 p = item.corners[0] + (item.corners[3] - item.corners[0]) * u + (item.corners[1] - item.corners[0]) * v;
    return Vec2(p);
  }

  TempDir out_;
  Picture picture;
  Camera* camera = nullptr;
  Vec3 background{0};
  std::vector<UiDrawItem> ui;
};

class YardScreenshotTest : public ScreenshotTest {
 protected:
  fs::path AssetsDir() override { return fs::path(HF_SOURCE_DIR) / "assets"; }
};

TEST_F(YardScreenshotTest, TheWorkerTheGroundAndTheJoystickAreWhereTheModelPutsThem) {
  // Half a second into the walk: the worker moves and the pointer holds the joystick.
  Shoot("Level1", 90, AssetsDir() / "input/walk_to_collector.txt");
  if (IsSkipped() || HasFatalFailure()) return;

  int differentFromBackground = 0;
  for (int y = 0; y < picture.Height(); y += 16)
    for (int x = 0; x < picture.Width(); x += 16) differentFromBackground += !Near(picture.At({x, y}), background, 0.05f);
  EXPECT_GT(differentFromBackground, 1000) << "the picture is (nearly) blank";

  // The worker: its blue dominates where the camera puts its body, and not a body's width to either side.
  GameObject* worker = engine().Find("Worker");
  ASSERT_NE(worker, nullptr);
  const Vec3 body = worker->transform().FindChild("Body")->Position();
  auto workerBlue = [](const Vec3& c) { return c.z > c.x + 0.15f && c.z > c.y + 0.08f; };
  const Vec3 atWorker = picture.Mean(OnScreen(body), 2);
  EXPECT_TRUE(workerBlue(atWorker)) << Describe(atWorker);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 beside = picture.Mean(OnScreen(body + camera->transform().Right() * (side * 1.0f)), 2);
    EXPECT_FALSE(workerBlue(beside)) << "a body's width to side " << side << ": " << Describe(beside);
  }

  // Bare ground where the camera's ray first meets the ground's collider: greenish grey, lit or in
  // shadow. Markings and other meshes without colliders that lie on the ground are left out.
  auto coveredByAnotherMesh = [&](const Vec3& p) {
    for (const MeshRenderer* r : engine().Rendering().Renderers().Items()) {
      if (r->gameObject().Name() == "Ground" || r->Mesh() == PrimitiveMesh::None) continue;
      const Vec3 local = r->transform().InverseTransformPoint(p);
      const float halfHeight = r->Mesh() == PrimitiveMesh::Cylinder || r->Mesh() == PrimitiveMesh::Capsule ? 1.0f : 0.5f;
      if (std::abs(local.x) <= 0.55f && std::abs(local.z) <= 0.55f && local.y >= -halfHeight - 0.1f) return true;
    }
    return false;
  };
  int groundPixels = 0, groundLike = 0;
  for (int y = 8; y < picture.Height(); y += 40)
    for (int x = 8; x < picture.Width(); x += 40) {
      const Ray ray = camera->ScreenPointToRay({x, y});
      const auto hit = Physics::Raycast(ray.origin, ray.direction);
      if (!hit || hit->collider->gameObject().Name() != "Ground" || coveredByAnotherMesh(hit->point)) continue;
      ++groundPixels;
      const Vec3 c = picture.Mean({x, y}, 1);
      groundLike += c.y > c.z * 1.05f && c.y >= c.x * 0.98f;
    }
  EXPECT_GT(groundPixels, 20);
  EXPECT_GE(groundLike, groundPixels * 9 / 10) << groundLike << " of " << groundPixels;

  // The worker's shadow: where the light's ray through the body meets the ground it is darker than the
  // ground on the worker's other side.
  const Vec3 travel = -sdl::SunDirection();
  const Vec3 shadow = body + travel * (body.y / -travel.y), lit = body - travel * (body.y / -travel.y);
  const Vec3 inShadow = picture.Mean(OnScreen(Vec3(shadow.x, 0, shadow.z)), 1);
  const Vec3 inLight = picture.Mean(OnScreen(Vec3(lit.x, 0, lit.z)), 1);
  EXPECT_LT(inShadow.y, inLight.y * 0.8f) << Describe(inShadow) << " vs " << Describe(inLight);

  // The joystick where the pointer went down, at its canvas group's opacity: each image blends its
  // colour over what lies just outside its left edge.
  for (const char* name : {"JoystickBase", "Knob"}) {
    const UiDrawItem& item = Drawn(name);
    const float a = item.color.w;
    ASSERT_GT(a, 0.05f) << name;
    const Vec2 edge = InRect(item, 0, 0.5f);
    const Vec3 outside = picture.Mean(edge - Vec2(5, 0), 1), inside = picture.Mean(edge + Vec2(5, 0), 1);
    const Vec3 expected = outside * (1 - a) + Vec3(item.color) * a;
    EXPECT_TRUE(Near(inside, expected, 0.06f)) << name << ": " << Describe(inside) << ", expected " << Describe(expected);
  }

  // Every text on the screen canvas leaves marks of its colour inside its rectangle.
  for (const UiDrawItem& item : ui) {
    const auto* text = dynamic_cast<const Text*>(item.graphic);
    if (!text || text->GetText().empty() || item.canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay) continue;
    int marks = 0;
    for (float v = 0; v <= 1; v += 0.02f)
      for (float u = 0; u <= 1; u += 0.01f) marks += Near(picture.At(InRect(item, u, v)), Vec3(item.color), 0.12f);
    EXPECT_GT(marks, 10) << "text \"" << text->GetText() << "\" of " << item.graphic->gameObject().Name();
  }
}

class ShowcaseScreenshotTest : public ScreenshotTest {
 protected:
  fs::path AssetsDir() override { return fs::path(HF_SOURCE_DIR) / "tests/app/window/data"; }
};

TEST_F(ShowcaseScreenshotTest, MaterialsParticlesLabelsAndTheScreenUiDrawAsTheModelSays) {
  Shoot("Showcase", 60, AssetsDir() / "input/press_button.txt");
  if (IsSkipped() || HasFatalFailure()) return;

  auto colorOf = [&](const char* name) {
    return engine().Find(name)->GetComponent<MeshRenderer>()->RenderedMaterial()->Color();
  };
  const Vec4 pillar = colorOf("Pillar"), glass = colorOf("Glass"), backdrop = colorOf("Backdrop");
  const Vec3 blended = Vec3(glass) * glass.w + Vec3(backdrop) * (1 - glass.w);
  const UiDrawItem& faded = Drawn("FadedWhite");
  const UiDrawItem& button = Drawn("Button");
  const struct {
    const char* what;
    Vec2 at;
    Vec3 color;
  } cases[] = {
      // "_DissolveOffest" y = 0 cuts the pillar at its middle: the lower half shows, the upper does not.
      {"pillar below the cut", OnScreen({-3, 0.75f, -0.5f}), Vec3(pillar)},
      {"pillar above the cut", OnScreen({-3, 2.25f, -0.5f}), background},
      {"see-through red over white", OnScreen({0, 1, -0.1f}), blended},
      {"horizontal fill, first half", InRect(Drawn("FillHorizontal"), 0.25f, 0.5f), {0, 1, 0}},
      {"horizontal fill, second half", InRect(Drawn("FillHorizontal"), 0.75f, 0.5f), background},
      {"vertical fill, bottom", InRect(Drawn("FillVertical"), 0.5f, 0.25f), {0, 0, 1}},
      {"vertical fill, top", InRect(Drawn("FillVertical"), 0.5f, 0.75f), background},
      {"radial quarter, top right", InRect(Drawn("FillRadial"), 0.75f, 0.75f), {1, 1, 0}},
      {"radial quarter, top left", InRect(Drawn("FillRadial"), 0.25f, 0.75f), background},
      {"radial quarter, bottom right", InRect(Drawn("FillRadial"), 0.75f, 0.25f), background},
      {"radial quarter, bottom left", InRect(Drawn("FillRadial"), 0.25f, 0.25f), background},
      {"white at half opacity over black", InRect(faded, 0.5f, 0.5f), Vec3(faded.color) * faded.color.w},
      {"button held down", InRect(button, 0.5f, 0.5f), Vec3(button.color) * 0.78f},
  };
  for (const auto& c : cases) {
    const Vec3 seen = picture.Mean(c.at, 1);
    EXPECT_TRUE(Near(seen, c.color, 0.03f)) << c.what << ": " << Describe(seen) << ", expected " << Describe(c.color);
  }

  // Directional light: the ball's side towards the light is brighter than the side away from it.
  const Vec3 ball = engine().Find("Ball")->transform().Position();
  const Vec3 towards = picture.Mean(OnScreen(ball + sdl::SunDirection() * 0.35f), 1);
  const Vec3 away = picture.Mean(OnScreen(ball - sdl::SunDirection() * 0.35f), 1);
  EXPECT_GT(towards.x, away.x + 0.2f) << Describe(towards) << " vs " << Describe(away);

  // Texts: ink (bright pixels on the black panels) sits in the rectangle as the alignment says.
  auto ink = [&](const UiDrawItem& item, float& left, float& right, float& bottom, float& top) {
    int n = 0;
    left = bottom = 1e9f;
    right = top = -1e9f;
    for (float y = item.corners[0].y; y < item.corners[1].y; ++y)
      for (float x = item.corners[0].x; x < item.corners[3].x; ++x)
        if (picture.At({x, y}).x > 0.5f) {
          ++n;
          left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
        }
    return n;
  };
  float l, r, b, t;
  const UiDrawItem& title = Drawn("Title");
  EXPECT_GT(ink(title, l, r, b, t), 400);
  const Vec2 centre = InRect(title, 0.5f, 0.5f);
  EXPECT_NEAR((l + r) / 2, centre.x, 4) << "centred text";
  EXPECT_NEAR((b + t) / 2, centre.y, 8) << "centred text";
  const UiDrawItem& left = Drawn("LeftText");
  EXPECT_GT(ink(left, l, r, b, t), 200);
  EXPECT_GE(l, left.corners[0].x);
  EXPECT_LT(l, left.corners[0].x + 8) << "left-aligned text";

  // The world label's canvas is turned edge-on to the camera; drawn facing the camera it still reads.
  const Vec2 label = OnScreen(engine().Find("Label")->transform().Position());
  int labelInk = 0;
  for (int y = -15; y <= 15; ++y)
    for (int x = -70; x <= 70; ++x) labelInk += picture.At(label + Vec2(x, y)).x > 0.7f;
  EXPECT_GT(labelInk, 60);

  // Particles rise from the emitter: bright dots in the column above it, none below.
  const Vec3 emitter = engine().Find("Sparks")->transform().Position();
  auto brightDots = [&](float fromY, float toY) {
    int n = 0;
    const Vec2 lo = OnScreen(emitter + Vec3(-0.8f, fromY, 0)), hi = OnScreen(emitter + Vec3(0.8f, toY, 0));
    for (float y = lo.y; y < hi.y; ++y)
      for (float x = lo.x; x < hi.x; ++x) n += glm::all(glm::greaterThan(picture.At({x, y}), Vec3(0.6f)));
    return n;
  };
  EXPECT_GT(brightDots(0, 3), 150);
  EXPECT_EQ(brightDots(-2, -0.3f), 0);
}

}  // namespace
