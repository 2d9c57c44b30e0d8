#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/Autoplayer.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LabelLayout.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// A rectangle on the screen, in pixels, and what it is.
struct Box {
  Vec2 lo{1e9f}, hi{-1e9f};
  std::string what;
  void Add(Vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bool Overlaps(const Box& o, float tolerance) const {
    return lo.x + tolerance < o.hi.x && o.lo.x + tolerance < hi.x && lo.y + tolerance < o.hi.y &&
           o.lo.y + tolerance < hi.y;
  }
  std::string Describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s (%.0f, %.0f to %.0f, %.0f)", what.c_str(), lo.x, lo.y, hi.x, hi.y);
    return text;
  }
};

std::string PathOf(const GameObject& o) {
  std::string path = o.Name();
  for (const Transform* t = o.transform().Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

bool Ignored(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->Parent())
    if (t->gameObject().GetComponent<LabelLayoutIgnore>()) return true;
  return false;
}

/// The yard played on screens of every shape, along the built-in walk and by the bot: what the window
/// would draw, worked out from the UI's draw list as the window draws it, never shows two labels over
/// each other or a label under the interface.
class LabelOverlapTest : public HelicopterGameFixture {
 protected:

  /// Every overlap in this frame's picture, reported (the first few in all); counts what shows.
  void Check(const std::string& where) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    items_.clear();
    engine().Ui().CollectDrawItems(items_);
    std::vector<Box> labels, interface;
    const Canvas* current = nullptr;
    for (const UiDrawItem& item : items_) {
      if (item.canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay) {
        if (Ignored(item.graphic->gameObject())) continue;
        Box b{.what = "the interface's " + PathOf(item.graphic->gameObject())};
        for (const Vec3& c : item.corners) b.Add(Vec2(c));
        interface.push_back(b);
        continue;
      }
      if (!item.canvas->FacesCamera()) continue;
      // A label's graphics are drawn turned to face the camera about its canvas's centre.
      Vec3 rc[4];
      item.canvas->Rect().GetWorldCorners(rc);
      const Vec3 centre = (rc[0] + rc[2]) * 0.5f;
      const Vec3 x = glm::normalize(rc[3] - rc[0]), y = glm::normalize(rc[1] - rc[0]);
      if (item.canvas != current) {
        current = item.canvas;
        labels.push_back({.what = "the label " + PathOf(item.canvas->gameObject())});
      }
      for (const Vec3& c : item.corners) {
        const Vec3 d = c - centre;
        const Vec3 turned =
            centre + camera->transform().Right() * glm::dot(d, x) + camera->transform().Up() * glm::dot(d, y);
        labels.back().Add(Vec2(camera->WorldToScreenPoint(turned)));
      }
    }
    const Box screen{{0, 0}, Screen::Size(), "the screen"};
    int visible = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const Box& a = labels[i];
      if (!a.Overlaps(screen, 0)) continue;
      ++visible;
      auto report = [&](const Box& b) {
        if (++overlaps_ <= 5) ADD_FAILURE() << where << ": " << a.Describe() << " overlaps " << b.Describe();
      };
      for (const Box& b : interface)
        if (a.Overlaps(b, kTolerance)) report(b);
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        if (a.Overlaps(labels[j], kTolerance)) report(labels[j]);
      // Partly off the screen is cut off.
      if (a.lo.x < -kTolerance || a.lo.y < -kTolerance || a.hi.x > screen.hi.x + kTolerance ||
          a.hi.y > screen.hi.y + kTolerance)
        report(screen);
    }
    ++checks_;
    shown_ += visible;
  }

  /// Plays `frames` of a yard at a screen size with a pointer source, checking every `every` frames.
  void Play(int width, int height, std::unique_ptr<PointerSource> input, int frames, int every,
            const std::string& what, const char* level = "Level1") {
    engine().SetScreenSize(width, height);
    Scene* scene = engine().Scenes().Load(level);
    ASSERT_NE(scene, nullptr);
    engine().Input().SetPointerSource(std::move(input));
    checks_ = shown_ = 0;
    for (int f = 0; f < frames && overlaps_ <= 5; ++f) {
      Step();
      if (f % every == 0)
        Check(what + " at " + std::to_string(width) + "x" + std::to_string(height) + ", frame " +
              std::to_string(f));
    }
    EXPECT_EQ(overlaps_, 0) << what;
    // Labels are kept apart, not all hidden: most of the yard's dozen stay readable.
    EXPECT_GT(static_cast<double>(shown_) / checks_, 8) << what << " at " << width << "x" << height;
    engine().Scenes().Unload(*scene);
  }

  static constexpr float kTolerance = 0.5f;
  std::vector<UiDrawItem> items_;
  int overlaps_ = 0, checks_ = 0, shown_ = 0;
};

TEST_F(LabelOverlapTest, NoLabelOverlapsAnotherOrTheInterfaceAlongTheBuiltInWalk) {
  for (const auto& [w, h] :
       {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
    Play(w, h, ScriptedPointerSource::FromFile(AssetsDir() / "input/walk_to_collector.txt"), 60 * 60, 1,
         "the walk");
    if (HasFailure()) return;
  }
}

TEST_F(LabelOverlapTest, NoLabelOverlapsAnotherOrTheInterfaceInTheBotsFirstTenMinutes) {
  // A phone held upright, where labels crowd most; then the second yard, with its runner gate.
  Play(1080, 1920, std::make_unique<autoplay::Autoplayer>(engine(), 3), 10 * 60 * 60, 3, "the bot");
  if (HasFailure()) return;
  Play(1280, 720, std::make_unique<autoplay::Autoplayer>(engine(), 3), 3 * 60 * 60, 3,
       "the bot in the second yard", "Level2");
}

}  // namespace
