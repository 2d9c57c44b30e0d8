/*
 * Tests how joystick values raised on a channel asset turn into movement of a worker in a small
 * physics scene. The fixture writes the assets and the scene to disk, loads them and keeps the
 * mover and the channel that the scene connects. A test then raises a value on the channel and can
 * read velocity, heading and stopped flag at once, while the distance travelled needs simulated
 * time.
 */
#include <gtest/gtest.h>

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/physics/Collider.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using Vantelo::ArcadeIdleMover;
using Vantelo::DataAssets::MovementDataSO;
using Vantelo::DataAssets::Channels::InputChannelSO;
using testing_support::EngineFixture;

namespace {

class MoverTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { Vantelo::RegisterVanteloTypes(types); }
  // The order matters: the assets are written before the build order is read, and the scene is
  // loaded before the mover is looked up. The channel comes from the same path that the scene
  // names, so what a test raises on it reaches the mover.
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("data/Movement.json", R"({"type": "MovementDataSO", "fields": {"SideMoveSpeed": 4, "ForwardMoveSpeed": 5}})");
    WriteAsset("build.json", R"({"scenes": ["scenes/M.json"]})");
    WriteAsset("scenes/M.json", R"({"objects": [{"name": "Worker", "id": "w", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "CapsuleCollider"},
        {"type": "ArcadeIdleMover", "fields": {"_rbd": "#w", "_movementDataSO": "asset:data/Movement.json",
                                               "_inputChannelSo": "asset:data/Input.json"}}]}]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    mover = engine().FindObjectOfType<ArcadeIdleMover>();
    channel = engine().Assets().LoadAsset<InputChannelSO>("data/Input.json");
    Step();
  }
  ArcadeIdleMover* mover = nullptr;
  InputChannelSO* channel = nullptr;
};

TEST_F(MoverTest, JoystickValueBecomesAVelocityAndAHeading) {
  channel->OnJoystickUpdated({0.6f, 0.8f});
  EXPECT_NEAR(mover->CurrentInputVector().x, 2.4f, 1e-5f);
  EXPECT_NEAR(mover->CurrentInputVector().z, 4.0f, 1e-5f);
  // The heading follows the velocity, not the raw input: (2.4, 4.0) normalised is about (0.51,
  // 0.86), while the stick points to (0.6, 0.8).
  const Vec3 facing = mover->transform().Forward();
  const Vec3 along = glm::normalize(Vec3(2.4f, 0, 4.0f));
  EXPECT_NEAR(facing.x, along.x, 1e-4f);
  EXPECT_NEAR(facing.z, along.z, 1e-4f);
  EXPECT_FALSE(mover->IsStopped());
  const Vec3 start = mover->transform().Position();
  Simulate(1.0f);
  const Vec3 moved = mover->transform().Position() - start;
  EXPECT_NEAR(moved.x, 2.4f, 0.15f);
  EXPECT_NEAR(moved.z, 4.0f, 0.15f);

  channel->OnJoystickUpdated({0, 0});  // release: stops, keeps its heading
  Simulate(0.1f);
  EXPECT_TRUE(mover->IsStopped());
  EXPECT_NEAR(mover->transform().Forward().x, along.x, 1e-3f);
  const Vec3 rest = mover->transform().Position();
  Simulate(0.5f);
  EXPECT_NEAR(glm::length(mover->transform().Position() - rest), 0.0f, 1e-3f);
}

TEST_F(MoverTest, OverlongInputIsNormalisedAndUpgradesApplyAtTheNextUpdate) {
  // (1, 1) is longer than 1, so it is scaled to 0.7071 per axis before the two speeds apply: about
  // 2.83 sideways and 3.54 forward.
  channel->OnJoystickUpdated({1, 1});
  EXPECT_NEAR(mover->CurrentInputVector().x, 4 * 0.70710678f, 1e-4f);
  EXPECT_NEAR(mover->CurrentInputVector().z, 5 * 0.70710678f, 1e-4f);
  auto* movement = engine().Assets().LoadAsset<MovementDataSO>("data/Movement.json");
  movement->SideMoveSpeed += 0.3f;
  movement->ForwardMoveSpeed += 0.3f;
  channel->OnJoystickUpdated({1, 0});
  EXPECT_NEAR(mover->CurrentInputVector().x, 4.3f, 1e-5f);
}

TEST_F(MoverTest, StoppedThresholdIsOnTheSquaredLength) {
  const struct {
    Vec2 input;
    bool stopped;
  } cases[] = {{{0.13f, 0}, true}, {{0.14f, 0}, false}, {{0, 0.10f}, true}, {{0, 0.11f}, false}};
  // Along the forward axis 0.10 * 5 = 0.5 squares to 0.25 and 0.11 * 5 = 0.55 to 0.3025, so the
  // limit lies between 0.2704 and 0.3025.
  for (const auto& c : cases) {
    channel->OnJoystickUpdated(c.input);  // 0.13 * 4 = 0.52 (0.27), 0.14 * 4 = 0.56 (0.31)
    EXPECT_EQ(mover->IsStopped(), c.stopped) << c.input.x << "," << c.input.y;
  }
}

TEST_F(MoverTest, AnInactiveMoverNeitherListensNorMoves) {
  mover->gameObject().SetActive(false);
  channel->OnJoystickUpdated({1, 0});
  EXPECT_EQ(mover->CurrentInputVector(), Vec3(0));
}

}  // namespace
