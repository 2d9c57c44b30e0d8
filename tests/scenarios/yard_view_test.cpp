#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "Vantelo/Pickables/Pickable.h"
#include "helicopter_factory/Camera/KeptInSight.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprites.h"
#include "platform/render/SwingMotion.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace fs = std::filesystem;

namespace {

fs::path Assets() { return fs::path(HF_SOURCE_DIR) / "assets"; }

/// Where the segment from `from` to `to` enters the box, as a fraction of its length; none when it
/// misses or only touches the box at its very end.
bool SegmentEntersBox(const Vec3& from, const Vec3& to, const Bounds& box) {
  const Vec3 d = to - from, lo = box.Min(), hi = box.Max();
  float enter = 0, leave = 1;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(d[a]) < 1e-9f) {
      if (from[a] < lo[a] || from[a] > hi[a]) return false;
      continue;
    }
    float t0 = (lo[a] - from[a]) / d[a], t1 = (hi[a] - from[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return enter < 0.999f;
}

/// The yard through its real data, replaying the built-in walk as the window plays it.
class YardViewTest : public HelicopterGameFixture {
 protected:

  /// The first opaque renderer whose box stands between the camera and `point`, other than those
  /// below `exceptBelow`, the worker's, the items', the forklift's and the customers' (which come and go
  /// in front of everything: the forklift's platform slides over the pick-up where the worker stands).
  const MeshRenderer* Blocker(const Camera& camera, const Vec3& point, const Transform* exceptBelow) {
    const Vec3 eye = camera.transform().Position();
    for (const MeshRenderer* r : engine().Rendering().Renderers().Items()) {
      const Material* m = r->RenderedMaterial();
      if (!m || m->Transparent() || r->Mesh() == PrimitiveMesh::None) continue;
      const Transform& t = r->transform();
      if (t.IsChildOf(worker->transform()) || (exceptBelow && t.IsChildOf(*exceptBelow))) continue;
      if (r->gameObject().GetComponentInParent<Vantelo::Pickables::Pickable>(true) ||
          r->gameObject().GetComponentInParent<Vantelo::Pickables::PickableResource>(true) ||
          r->gameObject().GetComponentInParent<ForkliftBehaviour>(true) ||
          r->gameObject().GetComponentInParent<Customer>(true))
        continue;
      if (SegmentEntersBox(eye, point, r->WorldBounds())) return r;
    }
    return nullptr;
  }

  GameObject* worker = nullptr;
};

TEST_F(YardViewTest, TheWorkerAndEveryStationIconInViewStayInSightThroughoutTheWalk) {
  ASSERT_NE(engine().Scenes().Load("Level1"), nullptr);
  engine().Input().SetPointerSource(ScriptedPointerSource::FromFile(Assets() / "input/walk_to_collector.txt"));
  worker = engine().Find("Worker");
  ASSERT_NE(worker, nullptr);
  std::vector<const MeshRenderer*> icons;
  for (const MeshRenderer* r : engine().Rendering().Renderers().Items())
    if (r->gameObject().Name() == "Icon") icons.push_back(r);
  // Every zone (a trigger the worker walks into) says what it does with something kept in sight.
  int zones = 0;
  for (const Collider* zone : engine().FindObjectsOfType<Collider>(true)) {
    if (!zone->IsTrigger()) continue;
    ++zones;
    std::vector<KeptInSight*> marks;
    zone->gameObject().GetComponentsInChildren(marks, true);
    EXPECT_FALSE(marks.empty()) << zone->gameObject().Name() << " has no icon kept in sight";
  }
  EXPECT_GE(zones, 19);

  // The model's arms swing while the worker walks (the animator's "WalkSpeed") and rest while it
  // stands in the collector.
  Transform* arm = worker->transform().FindChild("Model")->FindChild("Upper Body")->FindChild("Left Arm");
  ASSERT_NE(arm, nullptr);
  const SwingMotion* swing = arm->gameObject().GetComponent<SwingMotion>();
  ASSERT_NE(swing, nullptr);
  float walkingWeight = 0;

  int checks = 0;
  for (int frame = 0; frame < 16 * 60; ++frame) {
    Step();
    if (frame == 100) walkingWeight = swing->Weight();
    if (frame == 300) {
      EXPECT_EQ(swing->Weight(), 0) << "standing in the collector";
    }
    if (frame % 3) continue;
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // Any part of the worker: the corners and the centre of the box around its model (not the items it
    // picks up, which fly in from afar).
    std::vector<MeshRenderer*> parts;
    worker->transform().FindChild("Model")->gameObject().GetComponentsInChildren(parts);
    Bounds box = parts.at(0)->WorldBounds();
    for (const MeshRenderer* p : parts) {
      box.Encapsulate(p->WorldBounds().Min());
      box.Encapsulate(p->WorldBounds().Max());
    }
    std::vector<Vec3> points{box.center};
    for (int c = 0; c < 8; ++c)
      points.push_back({c & 1 ? box.Max().x : box.Min().x, std::max(c & 2 ? box.Max().y : box.Min().y, 0.05f),
                        c & 4 ? box.Max().z : box.Min().z});
    for (const Vec3& p : points) {
      const MeshRenderer* blocker = Blocker(*camera, p, nullptr);
      EXPECT_EQ(blocker, nullptr) << "frame " << frame << ": the worker's part at (" << p.x << ", " << p.y << ", " << p.z
                                  << ") is hidden by " << blocker->gameObject().Name();
      ++checks;
    }
    for (const MeshRenderer* icon : icons) {
      const Vec3 at = icon->transform().Position();
      const Vec3 s = camera->WorldToScreenPoint(at);
      if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > Screen::Width() || s.y > Screen::Height()) continue;
      const Transform* station = icon->transform().Parent();
      const MeshRenderer* blocker = Blocker(*camera, at, station);
      EXPECT_EQ(blocker, nullptr) << "frame " << frame << ": the icon of " << station->gameObject().Name() << " is hidden by "
                                  << blocker->gameObject().Name();
      ++checks;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(checks, 3000);
  EXPECT_GT(walkingWeight, 0.9f) << "walking to the collector";
}

TEST(YardDataTest, EverySpriteAndTextureTheDataNamesIsAPictureUnderAssetsSprites) {
  int named = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<const nlohmann::json*> open{&doc};
    while (!open.empty()) {
      const nlohmann::json* j = open.back();
      open.pop_back();
      if (j->is_array())
        for (const auto& v : *j) open.push_back(&v);
      if (!j->is_object()) continue;
      for (auto it = j->begin(); it != j->end(); ++it) {
        if ((it.key() == "sprite" || it.key() == "texture") && it->is_string() && !it->get<std::string>().empty()) {
          ++named;
          const auto file = SpriteFile(Assets(), it->get<std::string>());
          EXPECT_TRUE(file && fs::is_regular_file(*file)) << entry.path() << ": " << it->get<std::string>();
        }
        open.push_back(&*it);
      }
    }
  }
  EXPECT_GT(named, 10);
}

}  // namespace
