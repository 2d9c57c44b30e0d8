// The yard in steady play takes nothing from the heap. Its own test program: counting replaces the
// program's allocation functions (tests/support/AllocationCounter.h).
#include <gtest/gtest.h>

#include <memory>

#include "economy/EconomyRecorder.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "tests/helicopter_factory/YardFixture.h"
#include "platform/persistence/BackgroundWriter.h"
#include "tests/support/AllocationCounter.h"

namespace {

class SteadyPlayAllocationsTest : public YardFixture {};

// The game as it starts from a fresh save, played by the built-in walk: through the boot scene into
// the first yard, the first helicopter built and sold, the upgrades bought and the next helicopter
// and customer in place after a minute. The yard then goes on (the spawner filling its grid, the
// forklift's countdown, the tutorial's guide, the customer's idle animation, the money displays),
// and from then on no frame allocates.
TEST_F(SteadyPlayAllocationsTest, AfterTheWalkTheYardPlaysMinutesWithoutAllocating) {
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  engine().Input().SetPointerSource(
      platform::ScriptedPointerSource::FromFile(AssetsDir() / "input/walk_to_collector.txt"));
  Simulate(65);  // the walk takes its minute
  ASSERT_NE(engine().Scenes().SceneByName("Level1"), nullptr);

  engine().Writer().WaitForAll();  // a save still being written on the writer's thread would count here
  testing_support::AllocationTrace trace;
  testing_support::AllocationScope scope;
  uint64_t allocatingFrames = 0;
  for (int frame = 0; frame < 3 * 60 * 60; ++frame) {
    const uint64_t before = scope.Count();
    Step();
    allocatingFrames += scope.Count() != before;
  }
  const uint64_t allocations = scope.Count();
  EXPECT_EQ(allocations, 0u) << allocatingFrames << " frames allocated; where the first allocations came from:\n"
                             << trace.Stacks();
}

// The executable's first minute and a half, with the books it keeps in every run: from the first
// second on, the walk's first twenty seconds (the yard opening, the first iron, the first sounds)
// take nothing from the heap, and the rest of the walk with its sale cycle (the customer pays, walks
// to the helicopter, it flies off, the next helicopter and customer are made) takes very little: the
// helicopter and the customer are made in the objects of the ones before, and the new helicopter's
// parts find their own materials ready.
TEST_F(SteadyPlayAllocationsTest, FromTheFirstSecondTheWalkTakesNothingAndItsSaleLittle) {
  engine().AddSystem(std::make_unique<economy::EconomyRecorder>(engine(), 80));
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  engine().Input().SetPointerSource(
      platform::ScriptedPointerSource::FromFile(AssetsDir() / "input/walk_to_collector.txt"));
  engine().StepFrames(60);

  testing_support::AllocationTrace trace;
  testing_support::AllocationScope opening;
  engine().StepFrames(1140);
  EXPECT_EQ(opening.Count(), 0u) << "where the first allocations came from:\n" << trace.Stacks();

  testing_support::AllocationScope sale;
  engine().StepFrames(3600);
  const CustomerManager* customers = engine().FindObjectOfType<CustomerManager>();
  ASSERT_NE(customers, nullptr);
  EXPECT_EQ(customers->RetiredBuyers(), 1) << "the walk's buyer has gone and the next customer waits";
  EXPECT_LE(sale.Count(), 50u);
}

}  // namespace
