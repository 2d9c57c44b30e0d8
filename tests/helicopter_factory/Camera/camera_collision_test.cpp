#include <gtest/gtest.h>

#include "helicopter_factory/Camera/CameraCollision.h"
#include "platform/PlatformTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// A camera 10 up and 10 behind the worker (a box 1.8 tall), looking down at 45 degrees, and walls on
/// the occlusion layer 8 placed so that each worker position hides a known set of parts.
class CameraCollisionTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("materials/SeeThrough.json", R"({"type": "Material", "fields": {"color": [1, 1, 1, 0.2], "transparent": true}})");
    WriteAsset("materials/Wall.json", R"({"type": "Material", "fields": {"color": [1, 0.5, 0.3, 1]}})");
    auto wall = [](const char* name, int layer, Vec3 at, Vec3 size) {
      return std::string(R"({"name": ")") + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" +
             std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "scale": [)" +
             std::to_string(size.x) + "," + std::to_string(size.y) + "," + std::to_string(size.z) +
             R"(], "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "fields": {"material": "asset:materials/Wall.json"}}]})";
    };
    WriteAsset("scenes/Walls.json", std::string(R"({"objects": [
      {"name": "Camera", "position": [0, 10, -10], "rotation": [45, 0, 0], "components": [
        {"type": "Camera", "fields": {"main": true}},
        {"type": "CameraCollision", "fields": {"CamOcclusion": 256, "TransparentMaterial": "asset:materials/SeeThrough.json",
          "targetTransform": "#worker"}}]},
      {"name": "Worker", "id": "worker", "children": [{"name": "Body", "position": [0, 0.9, 0], "scale": [0.6, 1.8, 0.6],
        "components": [{"type": "MeshRenderer", "fields": {"material": "asset:materials/Wall.json"}}]}]},)") +
        // Hides the feet only: the line from behind the camera to a unit above the worker passes over it.
        wall("Low", 8, {0, 0.45f, -1}, {2, 0.9f, 0.2f}) + "," +
        // Two walls along the same sight lines, the far one behind the near one.
        wall("Tall", 8, {10, 4, -6}, {2, 8, 0.2f}) + "," + wall("Near", 8, {10, 2, -2}, {2, 4, 0.2f}) + "," +
        // In the way, but not on an occlusion layer.
        wall("Hedge", 0, {20, 4, -6}, {2, 8, 0.2f}) + "," +
        // Between the camera and a sign to be kept in sight, away from the worker's lines.
        wall("Fence", 8, {37, 2, -1.5f}, {2, 4, 0.2f}) + "," +
        R"({"name": "Sign", "position": [36, 0, 2], "components": [{"type": "KeptInSight"}]}]})");
    WriteAsset("build.json", R"({"scenes": ["scenes/Walls.json"]})");
    engine().Scenes().ReadBuildOrder();
    engine().Rendering().SetDrawing(true);  // as under a window
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    collision = engine().FindObjectOfType<CameraCollision>();
    seeThrough = engine().Assets().LoadAsset<Material>("materials/SeeThrough.json");
    wallMaterial = engine().Assets().LoadAsset<Material>("materials/Wall.json");
  }
  /// Puts the worker (and the camera with it) at x and runs a frame.
  void WorkerAt(float x) {
    engine().Find("Worker")->transform().SetPosition({x, 0, 0});
    engine().Find("Camera")->transform().SetPosition({x, 10, -10});
    Step();
  }
  std::vector<std::string> SeeThroughWalls() const {
    std::vector<std::string> names;
    for (const char* name : {"Low", "Tall", "Near", "Hedge", "Fence"}) {
      const Material* m = const_cast<CameraCollisionTest*>(this)->engine().Find(name)->GetComponent<MeshRenderer>()->SharedMaterial();
      if (m == seeThrough) names.push_back(name);
      else EXPECT_EQ(m, wallMaterial) << name << " has neither its own material nor the see-through one";
    }
    return names;
  }

  CameraCollision* collision = nullptr;
  Material* seeThrough = nullptr;
  Material* wallMaterial = nullptr;
};

TEST_F(CameraCollisionTest, EveryWallBetweenTheCameraAndAnyPartOfTheWorkerOrASignInViewIsSeeThroughWhileItIsInTheWay) {
  using Names = std::vector<std::string>;
  const struct {
    float x;
    Names seeThrough;
  } steps[] = {
      {0, {"Low"}},            // only the feet are behind it
      {10, {"Tall", "Near"}},  // both walls on the lines, and the low one back in the same frame
      {10, {"Tall", "Near"}},  // stays see-through while in the way
      {20, {}},                // the hedge is not a wall for the camera
      {40, {"Fence"}},         // the sign in view behind it
      {80, {}},                // the sign out of view
      {0, {"Low"}},
  };
  for (const auto& s : steps) {
    WorkerAt(s.x);
    EXPECT_EQ(SeeThroughWalls(), s.seeThrough) << "worker at x = " << s.x;
  }
  ASSERT_NE(collision->SeeThroughWall(), nullptr);
  EXPECT_EQ(collision->SeeThroughWall()->Name(), "Low");

  // Switched off, the camera gives every wall its own material back.
  collision->SetEnabled(false);
  EXPECT_EQ(SeeThroughWalls(), Names{});
  EXPECT_EQ(collision->SeeThroughWall(), nullptr);
}

TEST_F(CameraCollisionTest, StillFramesKeepTheVerdictUntilTheWallsChangeAndWithoutAWindowNothingIsSeeThrough) {
  using Names = std::vector<std::string>;
  WorkerAt(10);
  ASSERT_EQ(SeeThroughWalls(), (Names{"Tall", "Near"}));
  // Nothing moves, but a wall leaves and comes back: the lines are cast again each time.
  GameObject* near = engine().Find("Near");
  near->GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  EXPECT_EQ(SeeThroughWalls(), Names{"Tall"});
  near->GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(SeeThroughWalls(), (Names{"Tall", "Near"}));
  // A part of the worker moving on its own (a carried item) is seen: raised above the low wall's
  // sight lines at x = 0, the feet's box no longer reaches behind it.
  WorkerAt(0);
  ASSERT_EQ(SeeThroughWalls(), Names{"Low"});
  engine().Find("Body")->transform().SetLocalPosition({0, 3, 0});
  Step();
  EXPECT_EQ(SeeThroughWalls(), Names{});

  // Headless nothing is drawn: the walls get their own materials back and none is cast for.
  engine().Find("Body")->transform().SetLocalPosition({0, 0.9f, 0});
  engine().Rendering().SetDrawing(false);
  WorkerAt(10);
  EXPECT_EQ(SeeThroughWalls(), Names{});
  engine().Rendering().SetDrawing(true);
  Step();
  EXPECT_EQ(SeeThroughWalls(), (Names{"Tall", "Near"}));
}

}  // namespace
