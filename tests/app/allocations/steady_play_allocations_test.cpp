// The yard in steady play takes nothing from the heap. Its own test program: counting replaces the
// program's allocation functions (tests/support/AllocationCounter.h).
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "tests/app/YardFixture.h"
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

}  // namespace
