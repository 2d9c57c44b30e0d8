/*
 * Tests how a carrier stores pickables: where the slots of a stack lie, and how items are added,
 * taken and returned to their pools. Items come from a pool, go to the carrier's visible or hidden
 * inventory by kind, fly in by tween and are taken out again by kind or in entry order. Positions
 * and the hiding of items are settled only once the tweens have run, so the tests simulate 0.6 s
 * before checking them.
 */
#include <gtest/gtest.h>

#include "tests/Vantelo/CarryFixture.h"

using namespace platform;
using Vantelo::Pickables::Pickable;

namespace {

TEST(RowColumnHeightTest, SlotsRunAlongXThenZThenUp) {
  const Vantelo::RowColumnHeight grid{2, 2, 3, 0.3f, 0.5f};
  EXPECT_EQ(grid.GetCapacity(), 12);
  const Vec3 expected[] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.3f, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.Slot(i), expected[i]) << i;
  // Unequal counts tell the axes apart: the 3 is the length of a run along x, so index 5 gives
  // column 5 % 3 = 2 and row 5 / 3 = 1.
  const Vantelo::RowColumnHeight wide{2, 3, 1, 0.25f, 1.0f};
  EXPECT_EQ(wide.Slot(5), Vec3(2, 0, 1));
  EXPECT_EQ(wide.Slot(6), Vec3(0, 0.25f, 0));  // past capacity: further layers
}

class InventoryTest : public CarryFixture {};

TEST_F(InventoryTest, VisibleGridFillsSlotByNumberHeldAndIgnoresThe13th) {
  std::vector<Pickable*> items;
  for (int i = 0; i < 13; ++i) {
    Pickable* p = iron->TakeFromPool();
    items.push_back(p);
    carrier->AddPickable(*p);
  }
  EXPECT_EQ(carrier->Visible().Count(), 12);
  EXPECT_EQ(items[12]->transform().Parent(), nullptr);  // not attached
  Simulate(0.6f);
  EXPECT_EQ(items[4]->transform().LocalPosition(), Vec3(0, 0.3f, 0));
  EXPECT_EQ(items[3]->transform().LocalPosition(), Vec3(0.5f, 0, 0.5f));
}

TEST_F(InventoryTest, ATakenItemLeavesItsSlotAndTheNextAddUsesTheCount) {
  Pickable* a = iron->TakeFromPool();
  Pickable* b = iron->TakeFromPool();
  Pickable* c = box->TakeFromPool();
  for (Pickable* p : {a, b, c}) carrier->AddPickable(*p);
  Pickable* taken = nullptr;
  ASSERT_TRUE(carrier->TakePickable(iron, taken));
  EXPECT_EQ(taken, b);  // last in, first out
  EXPECT_EQ(taken->transform().Parent(), nullptr);
  // Two items are held at this point, so the next add computes slot 2 although three items went in
  // before.
  Pickable* d = box->TakeFromPool();
  carrier->AddPickable(*d);
  Simulate(0.6f);
  EXPECT_EQ(d->transform().LocalPosition(), c->transform().LocalPosition());  // slot 2, like the box still held
}

TEST_F(InventoryTest, HiddenKindsFlyInAndAreDeactivatedAndComeBackActive) {
  Pickable* g = gem->TakeFromPool();
  carrier->AddPickable(*g);
  EXPECT_EQ(carrier->Invisible().Count(), 1);
  Simulate(0.6f);
  EXPECT_FALSE(g->gameObject().ActiveSelf());
  Pickable* taken = nullptr;
  ASSERT_TRUE(carrier->TakePickable(gem, taken));
  EXPECT_TRUE(taken->gameObject().ActiveSelf());
  EXPECT_FALSE(carrier->TakePickable(gem, taken));
  EXPECT_EQ(taken, nullptr);
}

// Asking about a kind has a side effect: the box gets an entry in the visible inventory even
// though the answer is false.
TEST_F(InventoryTest, MovingCarrierMayNotTakeButTheKindIsEntered) {
  Move();
  EXPECT_FALSE(carrier->IsInteractable());
  EXPECT_FALSE(carrier->CanTakePickable(box));
  EXPECT_EQ(carrier->Visible().Pickables().Size(), 1u);
  Stop();
  EXPECT_TRUE(carrier->CanTakePickable(box));
  // Three gems fill the hidden inventory; iron can still be taken because the visible one has its
  // own limit.
  for (int i = 0; i < 3; ++i) carrier->AddPickable(*gem->TakeFromPool());
  EXPECT_FALSE(carrier->CanTakePickable(gem));  // hidden inventory full
  EXPECT_TRUE(carrier->CanTakePickable(iron));
}

TEST_F(InventoryTest, TakeAnyWalksKindsInEntryOrder) {
  carrier->CanTakePickable(box);  // entered first, left empty
  carrier->AddPickable(*iron->TakeFromPool());
  Pickable* p = nullptr;
  ASSERT_TRUE(carrier->TakeRandomPickable(p));
  EXPECT_EQ(p->Pool(), iron);
  // The box kind was entered first, so once it holds an item it comes before the iron, whatever
  // the order of these two adds.
  carrier->AddPickable(*box->TakeFromPool());
  carrier->AddPickable(*iron->TakeFromPool());
  ASSERT_TRUE(carrier->TakeRandomVisiblePickable(p));
  EXPECT_EQ(p->Pool(), box);
  EXPECT_FALSE(carrier->TakeRandomInvisiblePickable(p));
}

TEST_F(InventoryTest, ReleasingMidTweenRestoresScaleAndParksInThePool) {
  Pickable* p = iron->TakeFromPool();
  const Vec3 scale = p->transform().LocalScale();
  Vantelo::ArcadeIdleHelper::DisappearSlowlyToPool(*p);
  Simulate(0.1f);
  EXPECT_LT(p->transform().LocalScale().x, scale.x);
  p->ReleasePool();
  EXPECT_EQ(p->transform().LocalScale(), scale);
  EXPECT_FALSE(p->gameObject().ActiveSelf());
  EXPECT_EQ(iron->QueuedCount(), 1u);
  Simulate(0.3f);  // the killed shrink never completes into a second release
  EXPECT_EQ(iron->QueuedCount(), 1u);
  // The pool hands out the same instance again, and the item still knows which pool it belongs to.
  EXPECT_EQ(iron->TakeFromPool(), p);
  EXPECT_EQ(p->Pool(), iron);
}

TEST_F(InventoryTest, PeekDataReadsTheKindWithoutTakingAnything) {
  EXPECT_FALSE(gem->PeekData()->IsVisible);
  EXPECT_EQ(gem->QueuedCount(), 0u);
  EXPECT_EQ(engine().CountObjectsOfType<Pickable>(true), 0);
}

}  // namespace
