#include <gtest/gtest.h>

#include <sstream>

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
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/window/Picture.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;
using window_test::Picture;
using window_test::SpritePicture;

namespace fs = std::filesystem;

namespace {

std::string Describe(const Vec3& c) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", c.x, c.y, c.z);
  return text;
}

bool Near(const Vec3& a, const Vec3& b, float tolerance) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tolerance))); }

/// The same hue whatever the brightness: lit, in shadow or under a faint see-through surface.
bool SameHue(const Vec3& seen, const Vec3& expected, float tolerance) {
  if (glm::length(seen) < 1e-3f || glm::length(expected) < 1e-3f) return false;
  return glm::length(glm::normalize(seen) - glm::normalize(expected)) < tolerance;
}

/// The first object of that name in the subtree.
Transform* FindBelow(Transform& root, const std::string& name) {
  if (root.gameObject().Name() == name) return &root;
  for (Transform* child : root.Children())
    if (Transform* t = FindBelow(*child, name)) return t;
  return nullptr;
}

/// Whether the ray passes through the box (grown by `margin`) within `maxDistance` of its origin.
bool RayEnters(const Ray& ray, const Bounds& box, float margin, float maxDistance) {
  const Vec3 lo = box.center - box.Extents() - Vec3(margin), hi = box.center + box.Extents() + Vec3(margin);
  float near = 0, far = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(ray.direction[axis]) < 1e-6f) {
      if (ray.origin[axis] < lo[axis] || ray.origin[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - ray.origin[axis]) / ray.direction[axis], t1 = (hi[axis] - ray.origin[axis]) / ray.direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

/// The game run by its executable in a window on Xvfb, writing its last frame, next to the same run
/// headless in this process: the model says where things are, the picture must show them there.
class ScreenshotTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }

  /// Runs `frames` of `scene` both ways, replaying a pointer script if one is given.
  void Shoot(const std::string& scene, int frames, const fs::path& input = {}) {
    if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
    const fs::path png = out_.Path() / "frame.png";
    std::string command = window_test::Quote(HF_GAME_EXE) + " --assets " + window_test::Quote(AssetsDir()) + " --frames " +
                          std::to_string(frames) + " --seed 1234 --data-dir " + window_test::Quote(out_.Path() / "data") +
                          " --screenshot " + window_test::Quote(png);
    if (!scene.empty()) command += " --scene " + scene;
    if (!input.empty()) command += " --input " + window_test::Quote(input);
    const auto run = window_test::RunUnderXvfb(command);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("window: 1280x720"), std::string::npos) << "it ran headless:\n" << run.output;
    ASSERT_NE(run.output.find(" 0 errors"), std::string::npos) << run.output;
    // No warning but the publisher's, which a build without its ads key gives.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.rfind("warning:", 0) != 0 || line.find("no ads SDK key") != std::string::npos) << line;
    ASSERT_TRUE(picture.Load(png)) << png;
    ASSERT_EQ(picture.Width(), Screen::Width());
    ASSERT_EQ(picture.Height(), Screen::Height());
    if (scene.empty()) return;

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
  bool InPicture(Vec2 p, float margin) const {
    return p.x >= margin && p.y >= margin && p.x < picture.Width() - margin && p.y < picture.Height() - margin;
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
  /// The screen box a drawn graphic covers: a world-space canvas that faces the camera is drawn turned
  /// about its centre, so its graphics keep their size in the camera's plane.
  void ScreenBox(const UiDrawItem& item, Vec2& lo, Vec2& hi) const {
    Vec3 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
    if (item.canvas->RenderMode() == CanvasRenderMode::WorldSpace && item.canvas->FacesCamera()) {
      Vec3 rc[4];
      item.canvas->Rect().GetWorldCorners(rc);
      const Vec3 centre = (rc[0] + rc[2]) * 0.5f;
      // As the window does: a canvas without a size turns about its own axes.
      const Transform& t = item.canvas->transform();
      const Vec3 right = glm::length(rc[3] - rc[0]) > 1e-6f ? glm::normalize(rc[3] - rc[0]) : t.Right();
      const Vec3 up = glm::length(rc[1] - rc[0]) > 1e-6f ? glm::normalize(rc[1] - rc[0]) : t.Up();
      for (Vec3& p : c) {
        const Vec3 d = p - centre;
        p = centre + camera->transform().Right() * glm::dot(d, right) + camera->transform().Up() * glm::dot(d, up);
      }
    }
    lo = Vec2(1e9f);
    hi = Vec2(-1e9f);
    for (const Vec3& p : c) {
      const Vec2 s = item.canvas->RenderMode() == CanvasRenderMode::WorldSpace ? OnScreen(p) : Vec2(p);
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
  }
  /// Whether some graphic of the UI is drawn over (or near) the pixel.
  bool UnderUi(Vec2 p, float margin = 6) const {
    for (const UiDrawItem& item : ui) {
      Vec2 lo, hi;
      ScreenBox(item, lo, hi);
      if (p.x >= lo.x - margin && p.y >= lo.y - margin && p.x <= hi.x + margin && p.y <= hi.y + margin) return true;
    }
    return false;
  }
  /// The sprite's picture from the data's sprites folder.
  SpritePicture Sprite(const std::string& name) {
    SpritePicture s;
    const auto file = SpriteFile(AssetsDir(), name);
    EXPECT_TRUE(file && s.Load(*file)) << name;
    return s;
  }
  /// What blending a tinted sprite's texel over `under` gives, as the window blends it.
  static Vec3 Over(const Vec4& texel, const Vec4& tint, const Vec3& under) {
    return Vec3(texel) * Vec3(tint) * tint.w + under * (1 - texel.w * tint.w);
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

TEST_F(YardScreenshotTest, TheWorkerTheStationsTheGroundAndTheJoystickAreWhereTheModelPutsThem) {
  // Half a second into the walk: the worker walks and the pointer holds the joystick.
  Shoot("Level1", 90, AssetsDir() / "input/walk_to_collector.txt");
  if (IsSkipped() || HasFatalFailure()) return;

  int differentFromBackground = 0;
  for (int y = 0; y < picture.Height(); y += 16)
    for (int x = 0; x < picture.Width(); x += 16) differentFromBackground += !Near(picture.At({x, y}), background, 0.05f);
  EXPECT_GT(differentFromBackground, 1000) << "the picture is (nearly) blank";

  // The worker: its shirt's blue dominates where the camera puts its torso, and not a body's width to
  // either side.
  GameObject* worker = engine().Find("Worker");
  ASSERT_NE(worker, nullptr);
  Transform* torsoPart = FindBelow(worker->transform(), "Torso");
  ASSERT_NE(torsoPart, nullptr);
  // The lower half of the torso: seen from high up the head hides its top.
  const Vec3 torso = torsoPart->Position() - Vec3(0, 0.15f, 0);
  auto workerBlue = [](const Vec3& c) { return c.z > c.x + 0.15f && c.z > c.y + 0.08f; };
  const Vec3 atWorker = picture.Mean(OnScreen(torso), 1);
  EXPECT_TRUE(workerBlue(atWorker)) << Describe(atWorker);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 beside = picture.Mean(OnScreen(torso + camera->transform().Right() * (side * 1.0f)), 2);
    EXPECT_FALSE(workerBlue(beside)) << "a body's width to side " << side << ": " << Describe(beside);
  }

  // Bare ground where the camera's ray first meets the ground's collider and nothing is drawn over it
  // (a marking, a label, a mesh without a collider): the ground's hue, lit or in shadow.
  std::vector<Bounds> others;
  for (const MeshRenderer* r : engine().Rendering().Renderers().Items())
    if (r->gameObject().Name() != "Ground" && r->Mesh() != PrimitiveMesh::None) others.push_back(r->WorldBounds());
  auto coveredByAnotherMesh = [&](const Ray& ray, float distance) {
    return std::any_of(others.begin(), others.end(), [&](const Bounds& b) { return RayEnters(ray, b, 0.2f, distance + 0.5f); });
  };
  const Vec3 groundColour = Vec3(engine().Find("Ground")->GetComponent<MeshRenderer>()->RenderedMaterial()->Color());
  int groundPixels = 0, groundLike = 0;
  for (int y = 8; y < picture.Height(); y += 40)
    for (int x = 8; x < picture.Width(); x += 40) {
      const Ray ray = camera->ScreenPointToRay({x, y});
      const auto hit = Physics::Raycast(ray.origin, ray.direction);
      if (!hit || hit->collider->gameObject().Name() != "Ground" || UnderUi({x, y})) continue;
      if (coveredByAnotherMesh(ray, hit->distance)) continue;
      ++groundPixels;
      groundLike += SameHue(picture.Mean({x, y}, 1), groundColour, 0.2f);
    }
  EXPECT_GT(groundPixels, 100);
  EXPECT_GE(groundLike, groundPixels * 9 / 10) << groundLike << " of " << groundPixels;

  // The worker's shadow: where the light's ray through the torso meets the ground it is darker than
  // the ground on the worker's other side.
  const Vec3 travel = -sdl::TowardsLight();
  const Vec3 shadow = torso + travel * (torso.y / -travel.y), lit = torso - travel * (torso.y / -travel.y);
  const Vec3 inShadow = picture.Mean(OnScreen(Vec3(shadow.x, 0, shadow.z)), 1);
  const Vec3 inLight = picture.Mean(OnScreen(Vec3(lit.x, 0, lit.z)), 1);
  EXPECT_LT(inShadow.y, inLight.y * 0.8f) << Describe(inShadow) << " vs " << Describe(inLight);

  // Every station's icon in view shows on its marking, not hidden by anything: the icon's own colours
  // at its centre, brighter or darker as the light falls.
  int iconsSeen = 0;
  for (const MeshRenderer* r : engine().Rendering().Renderers().Items()) {
    const Material* m = r->RenderedMaterial();
    if (r->gameObject().Name() != "Icon" || !m || m->Texture().empty()) continue;
    const Vec2 at = OnScreen(r->transform().Position());
    if (!InPicture(at, 20) || UnderUi(at)) continue;
    const Vec4 texel = Sprite(m->Texture()).At(0.5f, 0.5f);
    // An icon with a hole at its centre (the gear) shows what lies below there.
    if (texel.w < 0.9f) continue;
    ++iconsSeen;
    const Vec3 expected = Vec3(texel) * Vec3(m->Color());
    const Vec3 seen = picture.Mean(at, 1);
    EXPECT_TRUE(SameHue(seen, expected, 0.12f))
        << "icon of " << r->transform().Parent()->gameObject().Name() << ": " << Describe(seen) << ", expected the hue of "
        << Describe(expected);
  }
  EXPECT_GE(iconsSeen, 3) << "too few stations in view to judge";

  // The joystick's ring and knob where the pointer went down, at the canvas group's opacity: each
  // blends its sprite, tinted, over what lies just outside it.
  {
    const UiDrawItem& ring = Drawn("JoystickBase");
    const SpritePicture ringSprite = Sprite("ui/joystick_ring");
    ASSERT_GT(ring.color.w, 0.05f);
    // The ring's band at its left, against the picture just beyond its outer edge.
    const Vec3 outside = picture.Mean(InRect(ring, -0.04f, 0.5f), 1);
    const Vec3 band = picture.Mean(InRect(ring, 0.055f, 0.5f), 1);
    const Vec3 expected = Over(ringSprite.At(0.055f, 0.5f), ring.color, outside);
    EXPECT_TRUE(Near(band, expected, 0.06f)) << "ring: " << Describe(band) << ", expected " << Describe(expected);

    const UiDrawItem& knob = Drawn("Knob");
    const SpritePicture knobSprite = Sprite("ui/joystick_knob");
    // Close to its edge, so that what lies below is the same inside and just outside.
    const Vec3 besideKnob = picture.Mean(InRect(knob, -0.06f, 0.5f), 1);
    const Vec3 inKnob = picture.Mean(InRect(knob, 0.15f, 0.5f), 1);
    const Vec3 expectedKnob = Over(knobSprite.At(0.15f, 0.5f), knob.color, besideKnob);
    EXPECT_TRUE(Near(inKnob, expectedKnob, 0.06f)) << "knob: " << Describe(inKnob) << ", expected " << Describe(expectedKnob);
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

TEST_F(YardScreenshotTest, TheBootShowsTheLoadingViewInsteadOfABlackScreen) {
  // A few frames into the boot scene: no camera is live yet.
  Shoot("", 5);
  if (IsSkipped() || HasFatalFailure()) return;
  const Vec3 top = picture.Mean({640, 700}, 2), bottom = picture.Mean({640, 20}, 2);
  EXPECT_GT(top.z, 0.6f) << Describe(top);
  EXPECT_GT(bottom.z, 0.6f) << Describe(bottom);
  EXPECT_FALSE(Near(top, bottom, 0.05f)) << "a gradient, not a flat fill";
  // The title's white letters across the middle, and the bar's light below them.
  int white = 0, light = 0;
  for (int y = 360; y < 480; ++y)
    for (int x = 200; x < 1080; x += 2) white += glm::all(glm::greaterThan(picture.At({x, y}), Vec3(0.95f)));
  for (int y = 290; y < 320; ++y)
    for (int x = 400; x < 880; ++x) light += picture.At({x, y}).x > 0.9f && picture.At({x, y}).z < 0.4f;
  EXPECT_GT(white, 1500);
  EXPECT_GT(light, 50);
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
      // The button's face, its sprite tinted by its colour, darker while the pointer holds it.
      {"button held down", InRect(button, 0.5f, 0.5f), Vec3(Sprite("ui/button").At(0.5f, 0.5f)) * Vec3(button.color) * 0.78f},
  };
  for (const auto& c : cases) {
    const Vec3 seen = picture.Mean(c.at, 1);
    EXPECT_TRUE(Near(seen, c.color, 0.03f)) << c.what << ": " << Describe(seen) << ", expected " << Describe(c.color);
  }

  // Directional light: the ball's side towards the light is brighter than the side away from it.
  const Vec3 ball = engine().Find("Ball")->transform().Position();
  const Vec3 towards = picture.Mean(OnScreen(ball + sdl::TowardsLight() * 0.35f), 1);
  const Vec3 away = picture.Mean(OnScreen(ball - sdl::TowardsLight() * 0.35f), 1);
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

TEST_F(ShowcaseScreenshotTest, LightSkyMeshesSpritesOutlinesAndFlatCanvasesDrawAsTheModelSays) {
  Shoot("Looks", 10);
  if (IsSkipped() || HasFatalFailure()) return;

  // The sky: at each pixel where nothing is drawn, the horizon's colour blended towards the zenith's
  // by how far up the view looks there.
  auto sky = [&](Vec2 p) {
    const float up = std::clamp(camera->ScreenPointToRay(p).direction.y, 0.0f, 1.0f);
    return glm::mix(background, Vec3(camera->SkyColor()), std::sqrt(up));
  };
  for (Vec2 p : {Vec2(40, 700), Vec2(1240, 690), Vec2(640, 705)})
    EXPECT_TRUE(Near(picture.Mean(p, 1), sky(p), 0.03f)) << Describe(picture.Mean(p, 1)) << ", expected " << Describe(sky(p));
  EXPECT_FALSE(Near(sky({640, 700}), sky({640, 450}), 0.05f)) << "the scene must show a gradient";
  EXPECT_TRUE(Near(picture.Mean({640, 450}, 1), sky({640, 450}), 0.03f));

  // The scene's light, not the default sun: the ball is brighter on the side towards it, and the
  // light's orange colours it.
  const Vec3 ball = engine().Find("Ball")->transform().Position();
  const Vec3 towardsLight = sdl::TowardsLight();
  ASSERT_GT(glm::length(towardsLight - sdl::SunDirection()), 0.5f) << "the scene's light must differ from the default";
  const Vec3 towards = picture.Mean(OnScreen(ball + towardsLight * 0.4f), 1);
  const Vec3 away = picture.Mean(OnScreen(ball - towardsLight * 0.4f), 1);
  EXPECT_GT(towards.x, away.x + 0.3f) << Describe(towards) << " vs " << Describe(away);
  EXPECT_GT(towards.x, towards.z + 0.3f) << "orange light: " << Describe(towards);

  // The new meshes in unlit colours: each shows its colour inside its documented size, and beside it
  // the sky (or the ground) again.
  const struct {
    const char* name;
    Vec3 inside, outside;  // object-space points
  } meshes[] = {
      {"Cone", {0, -0.6f, 0}, {0.45f, 0.8f, 0}},       {"RoundedCube", {0.3f, 0.3f, -0.5f}, {0.62f, 0, 0}},
      {"Torus", {0.4f, 0, 0}, {0, 0, 0}},              {"Dome", {0, 0.2f, 0}, {0, -0.2f, 0}},
      {"Disc", {0.2f, 0, 0.2f}, {0.62f, 0, 0}},
  };
  for (const auto& m : meshes) {
    GameObject* o = engine().Find(m.name);
    ASSERT_NE(o, nullptr) << m.name;
    const Vec3 colour = Vec3(o->GetComponent<MeshRenderer>()->RenderedMaterial()->Color());
    const Vec3 seen = picture.Mean(OnScreen(o->transform().TransformPoint(m.inside)), 1);
    EXPECT_TRUE(Near(seen, colour, 0.03f)) << m.name << ": " << Describe(seen) << ", expected " << Describe(colour);
    const Vec2 beside = OnScreen(o->transform().TransformPoint(m.outside));
    EXPECT_FALSE(Near(picture.Mean(beside, 1), colour, 0.1f)) << m.name << " reaches beyond its size";
  }

  // Sprites upright and unmirrored: red top left, green top right, blue bottom left, white bottom
  // right, on a screen image, on a textured quad in the world, and cut by a radial fill.
  const struct {
    float u, v;
    Vec3 colour;
  } quadrants[] = {{0.25f, 0.75f, {1, 0, 0}}, {0.75f, 0.75f, {0, 1, 0}}, {0.25f, 0.25f, {0, 0, 1}}, {0.75f, 0.25f, {1, 1, 1}}};
  const UiDrawItem& sprite = Drawn("SpriteImage");
  const Transform& quad = engine().Find("SpriteQuad")->transform();
  const UiDrawItem& radial = Drawn("SpriteRadial");
  for (const auto& q : quadrants) {
    const Vec3 onImage = picture.Mean(InRect(sprite, q.u, q.v), 1);
    EXPECT_TRUE(Near(onImage, q.colour, 0.03f)) << "image at " << q.u << ", " << q.v << ": " << Describe(onImage);
    const Vec3 onQuad = picture.Mean(OnScreen(quad.TransformPoint({q.u - 0.5f, q.v - 0.5f, 0})), 1);
    EXPECT_TRUE(Near(onQuad, q.colour, 0.03f)) << "quad at " << q.u << ", " << q.v << ": " << Describe(onQuad);
    // A quarter, clockwise from the top: only the top right shows, over the black panel.
    const Vec3 onRadial = picture.Mean(InRect(radial, q.u, q.v), 1);
    const Vec3 expected = q.u > 0.5f && q.v > 0.5f ? q.colour : Vec3(0);
    EXPECT_TRUE(Near(onRadial, expected, 0.03f)) << "radial at " << q.u << ", " << q.v << ": " << Describe(onRadial);
  }

  // An outlined text: its white letters and their red outline both show on the black panel.
  const UiDrawItem& outlined = Drawn("Outlined");
  int white = 0, red = 0;
  for (float y = outlined.corners[0].y; y < outlined.corners[1].y; ++y)
    for (float x = outlined.corners[0].x; x < outlined.corners[3].x; ++x) {
      const Vec3 c = picture.At({x, y});
      white += Near(c, {1, 1, 1}, 0.1f);
      red += Near(c, {1, 0, 0}, 0.1f);
    }
  EXPECT_GT(white, 300);
  EXPECT_GT(red, 300);

  // A world canvas that does not face the camera lies in its own plane, turned nearly edge-on: at its
  // centre its colour, where its edge would be if it faced the camera the sky.
  const UiDrawItem& flat = Drawn("FlatImage");
  const Vec3 flatCentre = (flat.corners[0] + flat.corners[2]) * 0.5f;
  EXPECT_TRUE(Near(picture.Mean(OnScreen(flatCentre), 1), Vec3(flat.color), 0.03f)) << Describe(picture.Mean(OnScreen(flatCentre), 1));
  const float halfWidth = glm::length(flat.corners[3] - flat.corners[0]) / 2;
  const Vec2 facingEdge = OnScreen(flatCentre + camera->transform().Right() * (halfWidth * 0.9f));
  EXPECT_TRUE(Near(picture.Mean(facingEdge, 1), sky(facingEdge), 0.05f)) << Describe(picture.Mean(facingEdge, 1));
}

}  // namespace
