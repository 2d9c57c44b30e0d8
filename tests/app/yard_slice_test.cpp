#include <gtest/gtest.h>

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "app/Game.h"
#include "helicopter_factory/Camera/CameraCollision.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerSource.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The yard slice through the real data files under assets/, driven through the pointer like a player.
class YardSliceTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_NE(engine().Scenes().Load("Yard"), nullptr);
    pointer = &engine().System<InputSystem>()->SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    worker = engine().Find("Worker");
    ASSERT_NE(worker, nullptr);
    inventory = worker->GetComponent<Vantelo::InventoryManager>();
    mover = worker->GetComponent<Vantelo::ArcadeIdleMover>();
    spawner = engine().FindObjectOfType<Vantelo::Pickables::PickableSourceSpawner>();
    Step();
  }
  /// Holds the joystick fully to one side for `seconds`, then lets go.
  void Drag(float dx, float seconds) {
    pointer->Press({640, 200});
    Step();
    pointer->MoveTo({640 + dx, 200});
    Simulate(seconds);
    pointer->Release();
    Step();
  }
  int Carried() const { return inventory->Visible().Count() + inventory->Invisible().Count(); }

  ProgrammaticPointerSource* pointer = nullptr;
  GameObject* worker = nullptr;
  Vantelo::InventoryManager* inventory = nullptr;
  Vantelo::ArcadeIdleMover* mover = nullptr;
  Vantelo::Pickables::PickableSourceSpawner* spawner = nullptr;
};

TEST_F(YardSliceTest, WalkingThroughGivesNothingStandingFillsTheStackOneItemPerPick) {
  Simulate(2.0f);  // let the spawner stock up
  ASSERT_GT(spawner->SpawnedCount(), 2u);

  Drag(50, 3.0f);  // right, straight through the collector at x 4..6
  const float x = worker->transform().Position().x;
  EXPECT_GT(x, 10.0f);
  EXPECT_EQ(Carried(), 0) << "picked up while walking";

  Drag(-50, (x - 5.0f) / 4.0f - 2.0f / 60);  // back to the middle of the collector
  EXPECT_NEAR(worker->transform().Position().x, 5.0f, 0.5f);
  EXPECT_TRUE(mover->IsStopped());
  Step(2);
  const int first = Carried();
  EXPECT_GE(first, 1);
  Simulate(0.25f);
  EXPECT_EQ(Carried(), first + 1);  // one more per pick interval
  Simulate(5.0f);
  EXPECT_EQ(Carried(), 10);  // the visible stack's capacity
  const std::size_t left = spawner->SpawnedCount();
  Simulate(1.0f);
  EXPECT_EQ(Carried(), 10);
  EXPECT_GE(spawner->SpawnedCount(), left);  // nothing popped and dropped

  // The carried items sit in the worker's stack.
  const auto& stacks = inventory->Visible().Pickables();
  ASSERT_EQ(stacks.Size(), 1u);
  for (const auto& item : stacks.begin()->second) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->transform().Parent(), worker->transform().FindChild("StackPoint"));
  }
}

TEST_F(YardSliceTest, KeysSteerTheWorkerLikeTheJoystickAndLettingGoLetsItCollect) {
  auto* keys = engine().System<KeyboardSystem>();
  Simulate(1.0f);
  keys->Press(KeyCode::D);  // right, 4 units a second, into the collector at x 4..6
  Simulate(1.25f);
  keys->Release(KeyCode::D);
  Step();
  EXPECT_NEAR(worker->transform().Position().x, 5.0f, 0.3f);
  EXPECT_NEAR(worker->transform().Position().z, 0.0f, 1e-3f);
  EXPECT_TRUE(mover->IsStopped());
  Simulate(4.0f);
  EXPECT_EQ(Carried(), 10);

  keys->Press(KeyCode::UpArrow);
  keys->Press(KeyCode::LeftArrow);
  Simulate(0.5f);
  keys->ReleaseAll();
  Step();
  const Vec3 p = worker->transform().Position();
  EXPECT_NEAR(p.x - 5.0f, -(p.z - 0.0f), 0.05f) << "diagonal";
  EXPECT_GT(p.z, 1.2f);
}

TEST_F(YardSliceTest, TheWallBetweenCameraAndWorkerTurnsSeeThrough) {
  Simulate(0.5f);
  auto* seeThrough = engine().FindObjectOfType<CameraCollision>();
  ASSERT_NE(seeThrough, nullptr);
  ASSERT_NE(seeThrough->SeeThroughWall(), nullptr);
  EXPECT_EQ(seeThrough->SeeThroughWall()->Name(), "Wall");
  auto* renderer = engine().Find("Wall")->GetComponent<MeshRenderer>();
  EXPECT_TRUE(renderer->SharedMaterial()->Transparent());
}

}  // namespace
