/*
 * Drives the worker with the scripted pointer and with keys, and checks how it collects irons, how
 * it steers, how a wall between it and the camera fades, and how the joystick hides. The fixture
 * opens the level, finds the iron spawner in it and runs one frame before each test body. The
 * tests then alternate input with simulated time and read positions, counts and materials in
 * between.
 */
#include <gtest/gtest.h>

#include "Vantelo/DataAssets/Channels/InputChannelSO.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "helicopter_factory/Camera/CameraCollision.h"
#include "platform/render/RenderSystem.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "platform/input/Keyboard.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

class YardSliceTest : public YardFixture {
 protected:
  void SetUp() override {
    YardFixture::SetUp();
    OpenLevel();
    spawner = engine().FindObjectOfType<Vantelo::Pickables::PickableSourceSpawner>();
    Step();
  }
  Vantelo::Pickables::PickableSourceSpawner* spawner = nullptr;
};

TEST_F(YardSliceTest, WalkingThroughTheIronPickUpGivesNothingStandingFillsTheStackOneItemPerPick) {
  const Vec2 pickUp = Zone("Iron Pick-up");
  WalkTo(pickUp.x, 0);
  auto* zone = engine().Find("Iron Pick-up")->GetComponent<BoxCollider>();
  // Until the zone's collider is on, crossing it would prove nothing about picking up while
  // walking.
  ASSERT_GT(RunUntil([&] { return zone->Enabled(); }), 0) << "the forklift sets its first load down";
  ASSERT_GT(spawner->SpawnedCount(), 20u);

  Walk({0, 1}, 8);  // straight through the zone
  EXPECT_EQ(Carried(), 0) << "picked up while walking";
  // A zone's Vec2 holds world x and z, so its y is set against the worker's z: ending 3 units past
  // the middle means walking 3 back.
  Walk({0, -1}, Here().z - pickUp.y);  // back to its middle
  EXPECT_NEAR(Here().z, pickUp.y, 0.3f);
  Step(2);
  const int first = Carried();
  EXPECT_GE(first, 1);
  Simulate(0.25f);
  EXPECT_EQ(Carried(), first + 1);  // one more per pick interval
  // At a pick each quarter second, 3 s is time for about 12, so the count stops at 10 by capacity
  // and not for lack of time.
  Simulate(3.0f);
  EXPECT_EQ(Carried(), 10);  // the visible stack's capacity
  const std::size_t left = spawner->SpawnedCount();
  Simulate(1.0f);
  EXPECT_EQ(Carried(), 10);
  EXPECT_EQ(spawner->SpawnedCount(), left);  // nothing popped and dropped

  // The carried irons sit in the worker's stack.
  const auto& stacks = inventory->Visible().Pickables();
  // A single entry holds all the irons, so looping over the first one covers the whole stack.
  ASSERT_EQ(stacks.Size(), 1u);
  for (const auto& item : stacks.begin()->second) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->transform().Parent(), worker->transform().FindChild("StackPoint"));
  }
}

TEST_F(YardSliceTest, KeysSteerTheWorkerLikeTheJoystickAndLettingGoLetsItCollect) {
  auto* keys = &engine().Keyboard();
  auto* mover = worker->GetComponent<Vantelo::ArcadeIdleMover>();
  const Vec2 pickUp = Zone("Iron Pick-up");
  const Vec3 start = Here();
  keys->Press(KeyCode::A);  // left at 4 units a second, towards the pick-up
  // Distance over speed gives the time to hold the key: 8 units would take 2 s.
  Simulate((start.x - pickUp.x) / 4.0f);
  keys->Release(KeyCode::A);
  Step();
  EXPECT_NEAR(Here().x, pickUp.x, 0.3f);
  EXPECT_NEAR(Here().z, start.z, 1e-3f);
  EXPECT_TRUE(mover->IsStopped());

  keys->Press(KeyCode::UpArrow);
  keys->Press(KeyCode::RightArrow);
  Simulate(0.5f);
  keys->ReleaseAll();
  Step();
  const Vec3 p = Here();
  EXPECT_NEAR(p.x - pickUp.x, p.z - start.z, 0.05f) << "diagonal";
  // Half a second at 4 units a second is 2 units, about 1.41 along each axis on a diagonal, so 1.2
  // leaves some slack.
  EXPECT_GT(p.z - start.z, 1.2f);

  // Undoes the sideways part of the diagonal, so that W alone then leads into the zone.
  keys->Press(KeyCode::LeftArrow);
  Simulate((p.x - pickUp.x) / 4.0f);
  keys->Release(KeyCode::LeftArrow);
  keys->Press(KeyCode::W);
  Simulate((pickUp.y - Here().z) / 4.0f);
  keys->Release(KeyCode::W);
  Step();
  auto* zone = engine().Find("Iron Pick-up")->GetComponent<BoxCollider>();
  ASSERT_GT(RunUntil([&] { return zone->Enabled(); }), 0);
  EXPECT_GT(RunUntil([&] { return Carried() == 10; }, 5), 0) << "standing after the keys let go collects";
}

TEST_F(YardSliceTest, TheSouthWallTurnsSeeThroughWhileItStandsBetweenCameraAndWorker) {
  auto* seeThrough = engine().FindObjectOfType<CameraCollision>();
  ASSERT_NE(seeThrough, nullptr);
  engine().Rendering().SetDrawing(true);  // as under a window
  Simulate(0.5f);
  EXPECT_EQ(seeThrough->SeeThroughWall(), nullptr);
  WalkTo(0, -3.8f);
  Simulate(0.5f);  // the camera has caught up
  ASSERT_NE(seeThrough->SeeThroughWall(), nullptr);
  EXPECT_EQ(seeThrough->SeeThroughWall()->Name(), "Wall");
  EXPECT_TRUE(engine().Find("Wall")->GetComponent<MeshRenderer>()->SharedMaterial()->Transparent());
  WalkTo(0, 0);
  Simulate(0.5f);
  EXPECT_EQ(seeThrough->SeeThroughWall(), nullptr);
  EXPECT_FALSE(engine().Find("Wall")->GetComponent<MeshRenderer>()->SharedMaterial()->Transparent());
}

TEST_F(YardSliceTest, HidingTheJoystickMidPressTakesItsBaseAndKnobOffTheScreen) {
  GameObject* base = engine().Find("JoystickBase");
  ASSERT_NE(base, nullptr);
  pointer->Press({640, 200});
  Step(2);
  EXPECT_TRUE(base->ActiveInHierarchy());
  engine().Assets().LoadAsset<Vantelo::DataAssets::Channels::InputChannelSO>("data/Input.json")->OnSetActiveInput(false);
  // No step comes between the call and this check: the joystick must vanish within the call
  // itself.
  EXPECT_FALSE(base->ActiveInHierarchy());
  EXPECT_FALSE(base->transform().FindChild("Knob")->gameObject().ActiveInHierarchy());
  pointer->Release();
  Step();
}

}  // namespace
