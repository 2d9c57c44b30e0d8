// Bodies that sleep: what puts them to sleep, what wakes them, and that their contacts report on.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class SleepTest : public PhysicsFixture {
 protected:
  /// A worker as the game has it: a capsule standing on the ground, no gravity, height and turning
  /// frozen, its velocity written on every step by its mover.
  struct Worker {
    GameObject* object;
    Rigidbody* body;
    Vec3* velocity;
  };
  Worker MakeWorker(const Vec3& at) {
    GameObject* o = Create("Worker");
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    Rigidbody* body = Body(o, false);
    RigidbodyConstraints k;
    k.freezePositionY = true;
    k.freezeRotationX = k.freezeRotationY = k.freezeRotationZ = true;
    body->SetConstraints(k);
    auto* mover = o->AddComponent<Mover>();
    Log(o);
    return {o, body, &mover->velocity};
  }

  class Mover : public Component {
   public:
    Vec3 velocity{0};
    void OnFixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
  };

  std::vector<std::string> EventsSince(std::size_t from) const {
    return {Events().begin() + static_cast<std::ptrdiff_t>(from), Events().end()};
  }
};

TEST_F(SleepTest, AWorkerStandingInAZoneSleepsKeepsItsStaysAndHearsItsExitWhenMoved) {
  struct Way {
    const char* name;
    std::function<void(Worker&)> move;  // takes it 4 units east, out of its zone
  };
  const Way ways[] = {
      {"velocity", [](Worker& w) { *w.velocity = {240, 0, 0}; }},  // 4 units a step
      {"force", [](Worker& w) { w.body->AddForce({240 * 60, 0, 0}); }},  // the same over a step, on 1 kg
      {"MovePosition", [](Worker& w) { w.body->MovePosition(w.object->transform().Position() + Vec3(4, 0, 0)); }},
      {"teleport", [](Worker& w) { w.object->transform().SetPosition(w.object->transform().Position() + Vec3(4, 0, 0)); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    events_.Clear();
    // Two workers in two zones, the same but for when they arrived: the first has stood still long
    // enough to sleep, the second came in a second ago and is awake. Both are moved out together.
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* zone = Box("Zone", {1, 0.5f, 0}, {2, 1, 2}, true);
    Log(zone);
    GameObject* otherZone = Box("Other zone", {1, 0.5f, 10}, {2, 1, 2}, true);
    Log(otherZone);
    Worker worker = MakeWorker({1, 0, 0});
    Simulate(2);
    Worker other = MakeWorker({1, 0, 10});
    other.object->SetName("Other worker");
    Simulate(1);
    ASSERT_TRUE(worker.body->IsSleeping());
    ASSERT_FALSE(other.body->IsSleeping());

    const std::size_t asleep = Events().size();
    Step(60);
    const uint64_t last = engine().FrameCount();
    EXPECT_TRUE(worker.body->IsSleeping());
    EXPECT_EQ(worker.object->transform().Position(), Vec3(1, 0, 0));
    // Its stay on every step, each way, as the one awake hears its own.
    EXPECT_THAT(EventsSince(asleep), Contains(std::to_string(last) + ": Zone stay Worker"));
    EXPECT_THAT(EventsSince(asleep), Contains(std::to_string(last) + ": Worker stay Zone"));
    EXPECT_THAT(EventsSince(asleep), Each(HasSubstr(" stay "))) << "no exit, no second collision with the ground";
    EXPECT_EQ(EventsSince(asleep).size(), 240u);

    way.move(worker);
    way.move(other);
    const std::size_t moved = Events().size();
    Step(3);
    EXPECT_FALSE(worker.body->IsSleeping());
    EXPECT_GT(worker.object->transform().Position().x, 4.99f);
    std::vector<std::string> sleeper, waker;
    for (std::string e : EventsSince(moved)) {
      if (e.find("Other") == std::string::npos) {
        sleeper.push_back(e);
        continue;
      }
      for (auto [from, to] : {std::pair{"Other worker", "Worker"}, std::pair{"Other zone", "Zone"}})
        e.replace(e.find(from), std::string(from).size(), to);
      waker.push_back(e);
    }
    EXPECT_THAT(sleeper, Contains(HasSubstr("Worker exit Zone")));
    EXPECT_EQ(sleeper, waker) << "the sleeper hears what the one awake hears";
    engine().DestroyImmediate(*worker.object);
    engine().DestroyImmediate(*other.object);
    engine().DestroyImmediate(*zone);
    engine().DestroyImmediate(*otherZone);
    engine().DestroyImmediate(*ground);
  }
}

TEST_F(SleepTest, WritingTheVelocityItHasLeavesABodyAsleepAndAnyOtherWakesIt) {
  Worker worker = MakeWorker({0, 0, 0});
  Simulate(2.5f);
  ASSERT_TRUE(worker.body->IsSleeping());
  worker.body->SetVelocity(Vec3(0));  // as the mover does on every step
  worker.body->AddForce(Vec3(0));
  Step();
  EXPECT_TRUE(worker.body->IsSleeping());
  *worker.velocity = {0, 0, 0.01f};  // a centimetre a second
  Step();
  EXPECT_FALSE(worker.body->IsSleeping());
  Simulate(3);
  EXPECT_FALSE(worker.body->IsSleeping()) << "a body that moves does not sleep";
  EXPECT_NEAR(worker.object->transform().Position().z, 0.01f * (3 + kFrame), 1e-5f);
}

TEST_F(SleepTest, ASolidColliderArrivingMovingOrLeavingWakesTheBodiesItTouches) {
  struct Change {
    const char* name;
    std::function<void(GameObject* crate, GameObject* shelf)> apply;
    float crateY;  // where the crate is a second later
  };
  const Change changes[] = {
      {"shelf removed", [](GameObject*, GameObject* shelf) { shelf->SetActive(false); }, -1},
      {"shelf moved away", [](GameObject*, GameObject* shelf) { shelf->transform().SetPosition({10, 0, 0}); }, -1},
      {"shelf raised", [](GameObject*, GameObject* shelf) { shelf->transform().SetPosition({0, 0.5f, 0}); }, 1.0f},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // A crate resting on a shelf, with the floor far below.
    GameObject* floor = Box("Floor", {0, -10, 0}, {40, 1, 40});
    GameObject* shelf = Box("Shelf", {0, 0, 0}, {2, 1, 2});
    GameObject* crate = Box("Crate", {0, 1, 0}, {1, 1, 1});
    Rigidbody* body = Body(crate, false, true);
    body->SetFreezeRotation(true);
    Simulate(3);
    ASSERT_TRUE(body->IsSleeping()) << "at rest on the shelf";
    const float rest = crate->transform().Position().y;
    EXPECT_NEAR(rest, 1, 0.02f);
    change.apply(crate, shelf);
    Simulate(1);
    EXPECT_FALSE(body->IsSleeping());
    if (change.crateY < 0)
      EXPECT_LT(crate->transform().Position().y, rest - 1) << "it falls";
    else
      EXPECT_NEAR(crate->transform().Position().y, change.crateY + 0.5f, 0.05f) << "pushed up with the shelf";
    engine().DestroyImmediate(*crate);
    engine().DestroyImmediate(*shelf);
    engine().DestroyImmediate(*floor);
  }
}

TEST_F(SleepTest, ZonesMovedOverASleepingBodyReportAsOverAWakingOne) {
  Worker worker = MakeWorker({0, 0, 0});
  Simulate(2.5f);
  ASSERT_TRUE(worker.body->IsSleeping());
  GameObject* zone = Box("Zone", {5, 0.5f, 0}, {2, 1, 2}, true);
  Log(zone);
  Step();
  zone->transform().SetPosition({0, 0.5f, 0});
  Step(2);
  zone->transform().SetPosition({5, 0.5f, 0});
  Step();
  const uint64_t f = engine().FrameCount();
  // The worker entered the world first, so it hears first.
  EXPECT_THAT(Events(), ElementsAre(std::to_string(f - 2) + ": Worker enter Zone", std::to_string(f - 2) + ": Zone enter Worker",
                                    std::to_string(f - 1) + ": Worker stay Zone", std::to_string(f - 1) + ": Zone stay Worker",
                                    std::to_string(f) + ": Worker exit Zone", std::to_string(f) + ": Zone exit Worker"));
  EXPECT_TRUE(worker.body->IsSleeping()) << "a trigger pushes nothing";
}

}  // namespace
}  // namespace physics_test
