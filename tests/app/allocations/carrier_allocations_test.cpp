// Carriers and pools have room, before play, for what the yard holds.
#include <gtest/gtest.h>

#include <vector>

#include "Vantelo/Pools/PickablePoolerSO.h"
#include "tests/helicopter_factory/YardFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Vantelo::Pools::PickablePoolerSO;

class CarrierAllocationsTest : public YardFixture {};

// The worker meets the yard's kinds for the first time in play, in an order of its own (the blue
// box before the iron): entering each allocates nothing, and the kinds enumerate in that order.
TEST_F(CarrierAllocationsTest, EnteringEachKindOfTheYardAllocatesNothingAndKeepsEntryOrder) {
  OpenLevel();
  Step();
  std::vector<PickablePoolerSO*> kinds;
  for (const char* path : {"data/boxes/BlueBoxPool.json", "data/IronPool.json", "data/boxes/GreenBoxPool.json",
                           "data/boxes/RedBoxPool.json", "data/boxes/OrangeBoxPool.json", "data/boxes/PinkBoxPool.json"})
    kinds.push_back(engine().Assets().LoadAsset<PickablePoolerSO>(path));
  Vantelo::InventoryBase& carried = inventory->Visible();
  ASSERT_TRUE(carried.Pickables().Empty());

  testing_support::AllocationTrace trace;
  testing_support::AllocationScope scope;
  for (PickablePoolerSO* kind : kinds) carried.CanTakePickable(kind);
  EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();

  std::vector<PickablePoolerSO*> entered;
  for (const auto& [kind, stack] : carried.Pickables()) entered.push_back(kind);
  EXPECT_EQ(entered, kinds);
}

// Past its prewarm count a pool makes copies (which allocates); handing them all back, up to what
// it keeps, does not grow its queue.
TEST_F(CarrierAllocationsTest, CopiesComingBackToTheirPoolAllocateNothing) {
  OpenLevel();
  Step();
  auto* pool = engine().Assets().LoadAsset<PickablePoolerSO>("data/boxes/GreenBoxPool.json");
  ASSERT_EQ(pool->PrewarmCount(), 12);
  std::vector<Vantelo::Pickables::Pickable*> out;
  for (int i = 0; i <= pool->MaxSize(); ++i) out.push_back(pool->TakeFromPool());
  Step();

  testing_support::AllocationTrace trace;
  testing_support::AllocationScope scope;
  for (auto* item : out) pool->PutBackToPool(item);
  Step();
  EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();
  EXPECT_EQ(pool->QueuedCount(), static_cast<std::size_t>(pool->MaxSize()) + 1);
}

}  // namespace
