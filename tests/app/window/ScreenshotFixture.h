#pragma once

// The window's screenshots checked against the model: the same run headless in this process says
// where things are, the picture must show them there. Desktop windows (Xvfb) and the browser
// (headless Chromium) both take their pictures for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sstream>

#include "app/Game.h"
#include "platform/backend/gl/SceneRenderer.h"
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

namespace screenshot_test {

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;
using window_test::Picture;
using window_test::SpritePicture;

namespace fs = std::filesystem;

inline std::string Describe(const Vec3& c) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", c.x, c.y, c.z);
  return text;
}

inline bool Near(const Vec3& a, const Vec3& b, float tolerance) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(tolerance))); }

/// The same hue whatever the brightness: lit, in shadow or under a faint see-through surface.
inline bool SameHue(const Vec3& seen, const Vec3& expected, float tolerance) {
  if (glm::length(seen) < 1e-3f || glm::length(expected) < 1e-3f) return false;
  return glm::length(glm::normalize(seen) - glm::normalize(expected)) < tolerance;
}

/// The first object of that name in the subtree.
inline Transform* FindBelow(Transform& root, const std::string& name) {
  if (root.gameObject().Name() == name) return &root;
  for (Transform* child : root.Children())
    if (Transform* t = FindBelow(*child, name)) return t;
  return nullptr;
}

/// Whether the ray passes through the box (grown by `margin`) within `maxDistance` of its origin.
inline bool RayEnters(const Ray& ray, const Bounds& box, float margin, float maxDistance) {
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

/// The game run by its executable in a window, writing its last frame, next to the same run headless
/// in this process.
class ScreenshotTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }

  /// Runs `frames` of `scene` in a window on Xvfb and headless, replaying a pointer script if one is
  /// given.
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
    Model(scene, frames, input, 1280, 720);
  }

  /// The same in headless Chromium at `width` x `height` CSS pixels, one device pixel each, with the
  /// browser build (build/web/app) and its packed assets: `input` is a script under assets/.
  void ShootInBrowser(const std::string& scene, int frames, const std::string& input, int width, int height) {
    const fs::path app = fs::path(HF_SOURCE_DIR) / "build/web/app";
    if (!fs::exists(app / "index.html") || !fs::exists(fs::path(HF_SOURCE_DIR) / "tests/web/node_modules"))
      GTEST_SKIP() << "the browser build or its test driver is missing (scripts/build web builds both)";
    const fs::path png = out_.Path() / "frame.png";
    std::string query = "scene=" + scene + "&frames=" + std::to_string(frames) + "&seed=1234";
    if (!input.empty()) query += "&input=assets/" + input;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto run = window_test::RunCommand("node " + window_test::Quote(fs::path(HF_SOURCE_DIR) / "tests/web/shoot.mjs") +
                                                 " " + size + " '" + query + "' " + window_test::Quote(png));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("window: " + size + " pixels"), std::string::npos) << run.output;
    ASSERT_NE(run.output.find(" 0 errors"), std::string::npos) << run.output;
    if (const char* keep = std::getenv("HF_KEEP_SCREENSHOTS")) fs::copy_file(png, fs::path(keep) / ("browser-" + size + ".png"), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(picture.Load(png)) << png;
    Model(scene, frames, input.empty() ? fs::path() : fs::path(HF_SOURCE_DIR) / "assets" / input, width, height);
  }

  /// The headless run the picture is checked against, at the picture's size.
  void Model(const std::string& scene, int frames, const fs::path& input, int width, int height) {
    engine().SetScreenSize(width, height);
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

  /// Half a second into the walk: the worker walks and the pointer holds the joystick. The worker, the ground, the worker's shadow, every station's icon in view, the
  /// joystick and the texts show where the model puts them. `fewestIcons` is how many stations must
  /// be in view to judge, which depends on how much of the yard the picture's shape shows.
  void ExpectTheYardAsModelled(int fewestIcons = 3) {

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
  // One ground sample per 40 x 40 pixels; at 1280 x 720 more than 100 of them are bare ground.
  EXPECT_GT(groundPixels, picture.Width() * picture.Height() / (40 * 40) / 5);
  EXPECT_GE(groundLike, groundPixels * 9 / 10) << groundLike << " of " << groundPixels;

  // The worker's shadow: where the light's ray through the torso meets the ground it is darker than
  // the ground on the worker's other side. Where the whole yard is framed on a narrow screen the
  // worker stands a few pixels tall and its shadow is too thin to sample.
  const Vec3 travel = -gl::TowardsLight();
  const Vec3 shadow = torso + travel * (torso.y / -travel.y), lit = torso - travel * (torso.y / -travel.y);
  const float workerPixels = glm::length(OnScreen(torso) - OnScreen(torso + Vec3(0, 1, 0)));
  if (workerPixels >= 20) {
    const Vec3 inShadow = picture.Mean(OnScreen(Vec3(shadow.x, 0, shadow.z)), 1);
    const Vec3 inLight = picture.Mean(OnScreen(Vec3(lit.x, 0, lit.z)), 1);
    EXPECT_LT(inShadow.y, inLight.y * 0.8f) << Describe(inShadow) << " vs " << Describe(inLight);
  }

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
  EXPECT_GE(iconsSeen, fewestIcons) << "too few stations in view to judge";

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
};

}  // namespace screenshot_test

