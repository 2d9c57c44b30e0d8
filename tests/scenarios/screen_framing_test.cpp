#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The working area of each yard, from the forklift's garage and depot to the sell area, on screens of
/// every shape: every part of it shows below the money counter's band, wherever the worker stands.
class ScreenFramingTest : public HelicopterGameFixture {
 protected:

  /// Points that must show: the corners of every renderer's box under these objects, and of the
  /// stock board's panel.
  std::vector<Vec3> WorkingArea() {
    std::vector<Vec3> points;
    for (const char* name :
         {"Garage", "Forklift", "Depot Floor", "Iron Chute", "Green Factory", "Orange Factory",
          "Pink Factory", "Red Factory", "Blue Factory", "Green Station", "Blue Station", "Helipad",
          "Vehicles", "Stock Board", "Sell Area", "Upgrade Area", "Seller"}) {
      GameObject* o = engine().Find(name);
      EXPECT_NE(o, nullptr) << name;
      if (!o) continue;
      std::vector<MeshRenderer*> renderers;
      o->GetComponentsInChildren(renderers);
      for (const MeshRenderer* r : renderers) {
        const Bounds b = r->WorldBounds();
        for (int c = 0; c < 8; ++c)
          points.push_back(
              {c & 1 ? b.Max().x : b.Min().x, c & 2 ? b.Max().y : b.Min().y, c & 4 ? b.Max().z : b.Min().z});
      }
    }
    Vec3 corners[4];
    engine()
        .Find("Stock Board")
        ->transform()
        .FindChild("Panel")
        ->gameObject()
        .GetComponent<RectTransform>()
        ->GetWorldCorners(corners);
    points.insert(points.end(), corners, corners + 4);
    return points;
  }

  void ExpectInView(const std::string& where) {
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float top = Screen::Height() - 100 * Screen::UiScale();  // the counter's band
    int outside = 0;
    for (const Vec3& p : WorkingArea()) {
      const Vec3 s = camera->WorldToScreenPoint(p);
      if (s.z > 0 && s.x >= -0.5f && s.y >= -0.5f && s.x <= Screen::Width() + 0.5f && s.y <= top + 0.5f)
        continue;
      if (++outside <= 3)
        ADD_FAILURE() << where << ": (" << p.x << ", " << p.y << ", " << p.z << ") shows at (" << s.x << ", "
                      << s.y << ")";
    }
    EXPECT_EQ(outside, 0) << where;
  }
};

TEST_F(ScreenFramingTest, TheWholeWorkingAreaShowsOnPhonesAndMonitorsWhereverTheWorkerStands) {
  const struct {
    int width, height;
  } screens[] = {{720, 1280}, {1080, 1920}, {1280, 720}, {1920, 1080}, {1024, 768}};
  for (const char* level : {"Level1", "Level2"}) {
    for (const auto& screen : screens) {
      const std::string where =
          std::string(level) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
      engine().SetScreenSize(screen.width, screen.height);
      Scene* scene = engine().Scenes().Load(level);
      ASSERT_NE(scene, nullptr);
      Step(2);
      ExpectInView(where + ", at the start");
      // The far corners of the yard: the camera follows, as far as the area allows.
      GameObject* worker = engine().Find("Worker");
      for (const Vec3 at : {Vec3(-11, 0, 2), Vec3(16, 0, 15), Vec3(-8, 0, 17)}) {
        worker->transform().SetPosition(at);
        Step(90);
        ExpectInView(where + ", the worker at (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")");
      }
      engine().Scenes().Unload(*scene);
      Step(2);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
