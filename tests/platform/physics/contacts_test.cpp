// Trigger and collision reports: cadence, order, and how contacts end.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Builds small scenes of boxes, spheres and capsules, steps the engine, and compares the lines
// that listeners attached with Log add to the shared event list against expected text. A line
// holds a frame number, the listener, the kind of report and the other object, so both timing and
// order are checked. Expected frames come from FrameCount, read close to the steps that cause the
// reports. Tests that loop over cases use one world for all passes, so each pass clears the list
// at its start and destroys its objects at its end; leftovers would overlap the next pass's
// objects.
class ContactsTest : public PhysicsFixture {};

// Gives the form the listeners write: At(14, "Zone enter Mover") is "14: Zone enter Mover".
std::string At(uint64_t frame, const std::string& text) { return std::to_string(frame) + ": " + text; }

// Runs the same sweep twice with only the creation order swapped, to show that the order in which
// the two sides hear a pair follows their creation and nothing else in the scene.
TEST_F(ContactsTest, TriggerEnterStayEveryStepThenExitAndTheFirstEnabledHearsFirst) {
  for (bool zoneFirst : {true, false}) {
    SCOPED_TRACE(zoneFirst ? "zone enabled first" : "mover enabled first");
    events_.Clear();
    GameObject *zone = nullptr, *mover = nullptr;
    auto makeZone = [&] { zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true); };
    auto makeMover = [&] { mover = Sphere("Mover", {-2, 0, 0}, 0.25f); };
    if (zoneFirst) {
      makeZone();
      makeMover();
    } else {
      makeMover();
      makeZone();
    }
    // The listeners are attached zone first in both passes, so the swapped order of reports can
    // only come from the order in which the colliders were made.
    Log(zone);
    Log(mover);
    Rigidbody* body = Body(mover, true);

    // The mover sweeps across in 0.1 steps; it overlaps while |x| < 0.75.
    const uint64_t start = engine().FrameCount();
    // Forty steps carry the mover on to x = 2, twelve steps past the exit, so a late or repeated
    // report would show up as an extra line.
    for (int k = 1; k <= 40; ++k) {
      body->MovePosition({-2 + 0.1f * k, 0, 0});
      Step();
    }

    // Step k puts the mover at -2 + 0.1k: k = 12 gives -0.8, still outside, and k = 13 gives -0.7,
    // inside. On the far side k = 27 gives 0.7 and k = 28 gives 0.8. No sample lands on the limit
    // of 0.75, so rounding cannot shift a frame.
    const uint64_t enter = start + 13, exit = start + 28;  // x = -0.7 and x = 0.8
    const std::string first = zoneFirst ? "Zone" : "Mover", second = zoneFirst ? "Mover" : "Zone";
    std::vector<std::string> expected = {At(enter, first + " enter " + second), At(enter, second + " enter " + first)};
    // Frames start + 14 to start + 27 are stays, 14 steps with two lines each. With two enters and
    // two exits that makes 32 lines; neither the enter frame nor the exit frame has a stay.
    for (uint64_t f = enter + 1; f < exit; ++f) {
      expected.push_back(At(f, first + " stay " + second));
      expected.push_back(At(f, second + " stay " + first));
    }
    expected.push_back(At(exit, first + " exit " + second));
    expected.push_back(At(exit, second + " exit " + first));
    EXPECT_THAT(Events(), ElementsAreArray(expected));
    EXPECT_EQ(world().ContactCount(), 0u);

    engine().DestroyImmediate(*zone);
    engine().DestroyImmediate(*mover);
  }
}

// A spans x from -1 to 1 and B from 0.9 to 1.9. At -0.5 the mover, of radius 0.1, is in A alone;
// at 0.9 it spans 0.8 to 1.0 and is in both. Only the mover logs, so each pair adds one line per
// step.
TEST_F(ContactsTest, OlderPairsReportBeforePairsBornInTheSameStep) {
  GameObject* a = Box("A", {0, 0, 0}, {2, 1, 1}, true);
  GameObject* b = Box("B", {1.4f, 0, 0}, {1, 1, 1}, true);
  GameObject* mover = Sphere("Mover", {-0.5f, 0, 0}, 0.1f);
  Log(mover);
  Rigidbody* body = Body(mover, true);
  Step();
  ASSERT_THAT(Events(), ElementsAre(At(engine().FrameCount(), "Mover enter A")));
  events_.Clear();
  (void)a;
  (void)b;

  body->MovePosition({0.9f, 0, 0});  // still in A, now also in B
  Step();
  const uint64_t f = engine().FrameCount();
  EXPECT_THAT(Events(), ElementsAre(At(f, "Mover stay A"), At(f, "Mover enter B")));
}

// The contact itself goes on while one listener is off. Once enabled again, the zone hears a stay
// and not a belated enter, because the pair is already known.
TEST_F(ContactsTest, ADisabledComponentHearsNoReportsWhileItsNeighboursDo) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* mover = Sphere("Mover", {0, 0, 0}, 0.5f);
  Body(mover, true);
  ContactLog* zoneLog = Log(zone);
  Log(mover);
  zoneLog->SetEnabled(false);
  Step();
  const uint64_t f = engine().FrameCount();
  EXPECT_THAT(Events(), ElementsAre(At(f, "Mover enter Zone")));
  zoneLog->SetEnabled(true);
  Step();
  // The list was not cleared, so the line from frame f still leads it.
  EXPECT_THAT(Events(), ElementsAre(At(f, "Mover enter Zone"), At(f + 1, "Zone stay Mover"), At(f + 1, "Mover stay Zone")));
}

// One way to end a contact: the action, when it is run, and the lines it must produce.
struct EndCase {
  const char* name;
  // Runs between frames, or from inside the zone's stay or enter report when `from` says so.
  enum From { BetweenFrames, ZoneStay, ZoneEnter } from;
  std::function<void(platform::Engine&, GameObject& zone, GameObject& mover)> act;
  std::vector<std::string> expected;  // without frame numbers, all in the frame of the action
};

// Each case starts from an overlapping zone and mover, ends the contact once, and then keeps
// stepping to show that nothing more is heard. A side that is destroyed or deactivated hears no
// exit, while one whose collider alone is disabled does, provided it had heard the enter.
TEST_F(ContactsTest, EndingAContactReportsOneExitAndNothingAfter) {
  const EndCase cases[] = {
      {"mover collider disabled", EndCase::BetweenFrames,
       [](Engine&, GameObject&, GameObject& m) { m.GetComponent<Collider>()->SetEnabled(false); },
       {"Zone exit Mover", "Mover exit Zone"}},
      {"zone collider disabled", EndCase::BetweenFrames,
       [](Engine&, GameObject& z, GameObject&) { z.GetComponent<Collider>()->SetEnabled(false); },
       {"Zone exit Mover", "Mover exit Zone"}},
      {"mover deactivated", EndCase::BetweenFrames, [](Engine&, GameObject&, GameObject& m) { m.SetActive(false); },
       {"Zone exit Mover"}},
      {"mover destroyed at the end of the frame", EndCase::BetweenFrames,
       [](Engine& e, GameObject&, GameObject& m) { e.Destroy(m); }, {"Zone stay Mover", "Mover stay Zone", "Zone exit Mover"}},
      {"mover destroyed at once", EndCase::BetweenFrames,
       [](Engine& e, GameObject&, GameObject& m) { e.DestroyImmediate(m); }, {"Zone exit Mover"}},
      {"zone destroyed at once", EndCase::BetweenFrames,
       [](Engine& e, GameObject& z, GameObject&) { e.DestroyImmediate(z); }, {"Mover exit Zone"}},
      {"mover destroyed by the zone's stay", EndCase::ZoneStay,
       [](Engine& e, GameObject&, GameObject& m) { e.DestroyImmediate(m); }, {"Zone stay Mover", "Zone exit Mover"}},
      {"zone destroys itself in its stay", EndCase::ZoneStay,
       [](Engine& e, GameObject& z, GameObject&) { e.DestroyImmediate(z); }, {"Zone stay Mover", "Mover exit Zone"}},
      {"mover disabled before it heard the enter", EndCase::ZoneEnter,
       [](Engine&, GameObject&, GameObject& m) { m.GetComponent<Collider>()->SetEnabled(false); },
       {"Zone exit Mover"}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    events_.Clear();
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Sphere("Mover", {0, 0, 0}, 0.5f);
    Body(mover, true);
    ContactLog* zoneLog = Log(zone);
    Log(mover);
    // The action may destroy either object, so the cleanup asks these references whether the
    // object still exists instead of using the raw pointers.
    Ref<GameObject> zoneRef(zone), moverRef(mover);
    bool acted = false;
    auto actOnce = [&](Collider&) {
      // The hook stays installed for the remaining steps; the flag keeps a second report from
      // running the action on an object that is already gone.
      if (acted) return;
      acted = true;
      c.act(engine(), *zoneRef, *moverRef);
    };
    // This hook must be in place before the first step, since the enter comes in that step.
    if (c.from == EndCase::ZoneEnter) zoneLog->onEnter = actOnce;

    Step();  // the enter
    if (c.from != EndCase::ZoneEnter) {
      Step();  // one stay
      // Dropping the enter and the first stay leaves only what the action causes. The enter case
      // keeps its list, because its action has already run by now.
      events_.Clear();
    }
    if (c.from == EndCase::ZoneStay) zoneLog->onStay = actOnce;
    // Reports made between frames carry the number of the last finished step, so no increment is
    // needed for them. The deferred destroy is recognised below by the words "end of the frame" in
    // its case name, which therefore must stay in that name.
    uint64_t frame = engine().FrameCount();
    // The collider passed here only satisfies the hook's signature; the action ignores it.
    if (c.from == EndCase::BetweenFrames) actOnce(*zone->GetComponent<Collider>());
    // Reports from inside a stay come in the next step; a deferred destroy at the end of the next frame.
    if (c.from == EndCase::ZoneStay || std::string(c.name).find("end of the frame") != std::string::npos) ++frame;
    // The first of these steps delivers the stay and deferred cases; the others must stay silent.
    for (int i = 0; i < 10; ++i) Step();

    std::vector<std::string> expected;
    // The mover's own enter is absent: its collider was disabled while the zone was hearing its
    // enter, so it hears neither enter nor exit.
    if (c.from == EndCase::ZoneEnter) expected.push_back(At(frame, "Zone enter Mover"));
    for (const std::string& e : c.expected) expected.push_back(At(frame, e));
    EXPECT_THAT(Events(), ElementsAreArray(expected));
    EXPECT_EQ(world().ContactCount(), 0u);
    if (zoneRef) engine().DestroyImmediate(*zoneRef);
    if (moverRef) engine().DestroyImmediate(*moverRef);
  }
}

// One way to move a trigger onto another collider, and whether that is reported. MovePosition goes
// through the trigger's body, so such a case needs triggerHasBody set.
struct MoveCase {
  const char* name;
  bool triggerHasBody;
  enum Via { SetPosition, MovePosition, Parent } via;
  bool otherHasBody;
  bool reports;
};

// A pair is reported when at least one side has a body, even a kinematic one, however the trigger
// was moved; two static colliders report nothing.
TEST_F(ContactsTest, TriggersMovedByCodeReportAtTheStepOfTheMove) {
  const MoveCase cases[] = {
      {"kinematic trigger placed by its transform", true, MoveCase::SetPosition, false, true},
      {"kinematic trigger moved by MovePosition", true, MoveCase::MovePosition, false, true},
      {"static trigger placed onto a kinematic body", false, MoveCase::SetPosition, true, true},
      {"static trigger carried by its parent", false, MoveCase::Parent, true, true},
      {"static trigger onto a static collider", false, MoveCase::SetPosition, false, false},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    events_.Clear();
    GameObject* carrier = Create("Carrier");
    carrier->transform().SetPosition({-5, 0, 0});
    GameObject* trigger = Box("Trigger", {-5, 0, 0}, {1, 1, 1}, true);
    // Carrier and trigger both stand at x = -5, so the trigger has no offset from its parent and
    // lands exactly where the carrier is put.
    if (c.via == MoveCase::Parent) trigger->transform().SetParent(&carrier->transform());
    Rigidbody* triggerBody = c.triggerHasBody ? Body(trigger, true) : nullptr;
    GameObject* other = Box("Other", {0, 0, 0}, {1, 1, 1});
    if (c.otherHasBody) Body(other, true);
    Log(trigger);

    auto moveTo = [&](float x) {
      switch (c.via) {
        case MoveCase::SetPosition: trigger->transform().SetPosition({x, 0, 0}); break;
        case MoveCase::MovePosition: triggerBody->MovePosition({x, 0, 0}); break;
        case MoveCase::Parent: carrier->transform().SetPosition({x, 0, 0}); break;
      }
    };
    Step(2);
    // The trigger now spans -0.3 to 0.7 and overlaps the other box, which spans -0.5 to 0.5.
    moveTo(0.2f);
    Step();
    const uint64_t in = engine().FrameCount();
    // Proves that the move took place, so silence in the static case is not just a trigger left
    // behind.
    EXPECT_NEAR(trigger->transform().Position().x, 0.2f, 1e-5f);
    moveTo(-5);
    Step();
    const uint64_t out = engine().FrameCount();
    if (c.reports)
      EXPECT_THAT(Events(), ElementsAre(At(in, "Trigger enter Other"), At(out, "Trigger exit Other")));
    else
      EXPECT_THAT(Events(), IsEmpty());
    // Destroying the carrier takes a parented trigger with it; the reference tells whether the
    // trigger still needs destroying.
    Ref<GameObject> triggerRef(trigger);
    engine().DestroyImmediate(*carrier);
    if (triggerRef) engine().DestroyImmediate(*triggerRef);
    engine().DestroyImmediate(*other);
  }
}

// Both sides get one report of the same hit, each describing the other object, with normal and
// relative velocity of opposite sign. Three seconds cover the fall and the rest that follows, so a
// repeated enter would make the count exceed two.
TEST_F(ContactsTest, ADynamicBodyHittingAStaticBoxReportsOneCollisionEnterToBoth) {
  GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
  Body(ball, false, true);
  Collision seenByBall, seenByFloor;
  Log(ball)->onCollision = [&](const Collision& c) { seenByBall = c; };
  Log(floor)->onCollision = [&](const Collision& c) { seenByFloor = c; };

  Simulate(3);
  ASSERT_EQ(Events().size(), 2u);
  EXPECT_THAT(Events()[0], ::testing::EndsWith("Floor collision Ball"));  // the floor entered the world first
  EXPECT_THAT(Events()[1], ::testing::EndsWith("Ball collision Floor"));
  EXPECT_EQ(seenByBall.collider, floor->GetComponent<Collider>());
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  EXPECT_EQ(seenByFloor.rigidbody, ball->GetComponent<Rigidbody>());
  // Stops the test here if there is no contact, as the next lines read the first one.
  ASSERT_GE(seenByBall.contactCount, 1);
  EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1, 1e-3f);    // from the floor towards the ball
  EXPECT_NEAR(seenByFloor.contacts[0].normal.y, -1, 1e-3f);  // from the ball towards the floor
  EXPECT_NEAR(seenByBall.contacts[0].point.y, 0, 0.05f);
  // The sign is that of the listener's velocity minus the other's: about -5.4 for the ball and 5.4
  // for the floor.
  EXPECT_LT(seenByBall.relativeVelocity.y, -4);  // after falling 1.5 units: 5.4 units per second
  EXPECT_GT(seenByFloor.relativeVelocity.y, 4);
  EXPECT_GT(seenByBall.impulse.y, 0);
  EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.02f);  // resting, not sunk
}

// The pusher's face meets the other box at x = -1, in step 20, and it ends at x = 0 where that box
// stood. A static box is passed through without a report; a dynamic one is driven ahead.
TEST_F(ContactsTest, KinematicBodiesCollideOnlyWithDynamicOnes) {
  struct Case {
    const char* name;
    bool otherHasBody;
    bool reports;
  } cases[] = {{"kinematic into static", false, false}, {"kinematic into dynamic", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.Clear();
    GameObject* pusher = Box("Pusher", {-3, 0, 0}, {1, 1, 1});
    Rigidbody* body = Body(pusher, true);
    GameObject* other = Box("Other", {0, 0, 0}, {1, 1, 1});
    if (c.otherHasBody) Body(other, false);
    Log(pusher);
    for (int k = 1; k <= 30; ++k) {
      body->MovePosition({-3 + 0.1f * k, 0, 0});
      Step();
    }
    if (c.reports)
      EXPECT_FALSE(Events().empty());
    else
      EXPECT_THAT(Events(), IsEmpty());
    if (c.otherHasBody) {
      // Full separation would put it near x = 1, so the limit leaves ample room.
      EXPECT_GT(other->transform().Position().x, 0.4f);  // pushed out of the way
    }
    engine().DestroyImmediate(*pusher);
    engine().DestroyImmediate(*other);
  }
}

// Ground contact is left out only when height and turning are both frozen and the capsule does not
// reach below the ground's top. Freeing the turning or sinking by 0.1 brings it back, and the wall
// must be hit in all four cases.
TEST_F(ContactsTest, AWalkerWithItsHeightFrozenMakesNoContactWithTheGroundItOnlyTouches) {
  struct Case {
    const char* name;
    bool turns;      // its turning not frozen: its extent can change
    float standsAt;  // the bottom of its capsule; the ground's top is at 0
    bool groundContact;
  } cases[] = {{"standing on it", false, 0, false},
               {"hovering above it", false, 0.01f, false},
               {"free to turn", true, 0, true},
               {"sunk into it", false, -0.1f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.Clear();
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* wall = Box("Wall", {5, 1.5f, 0}, {1, 3, 4});  // its face at x = 4.5
    GameObject* worker = Create("Worker");
    worker->transform().SetPosition({0, c.standsAt, 0});
    auto* capsule = worker->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    // Half the height of 1.8 puts the capsule's bottom at the object's origin, so standsAt is
    // directly the height of its lowest point.
    capsule->SetCenter({0, 0.9f, 0});
    Rigidbody* body = Body(worker, false);
    RigidbodyConstraints k;
    k.freezePositionY = true;
    k.freezeRotationX = k.freezeRotationY = k.freezeRotationZ = !c.turns;
    body->SetConstraints(k);
    Log(worker);
    for (int step = 0; step < 120; ++step) {
      // Written anew before each step, since the wall takes the speed away. The free path is 4.15
      // units, so at 4 units per second the walker arrives after about one second and then keeps
      // pressing.
      body->SetVelocity({4, 0, 0});
      Step();
    }
    const bool touchedGround =
        std::any_of(Events().begin(), Events().end(), [](const std::string& e) { return e.ends_with("collision Ground"); });
    EXPECT_EQ(touchedGround, c.groundContact);
    EXPECT_THAT(Events(), ::testing::Contains(::testing::EndsWith("Worker collision Wall"))) << "walls still stop it";
    // It stops with its centre one radius short of the wall's face, at 4.15.
    EXPECT_NEAR(worker->transform().Position().x, 4.5f - 0.35f, 0.05f);
    engine().DestroyImmediate(*worker);
    engine().DestroyImmediate(*wall);
    engine().DestroyImmediate(*ground);
  }
}

}  // namespace
}  // namespace physics_test
