// The upgrade panel opens and closes on what it made the first time.
#include <gtest/gtest.h>

#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "tests/helicopter_factory/YardFixture.h"
#include "platform/persistence/BackgroundWriter.h"
#include "tests/support/AllocationCounter.h"

namespace {

class UpgradePanelAllocationsTest : public YardFixture {};

// The worker walks into the upgrade area (the panel pops up and is laid out and drawn each frame)
// and out again (it shrinks and is switched off), three times: after the first time nothing of it
// allocates.
TEST_F(UpgradePanelAllocationsTest, OpeningAndClosingThePanelAgainAllocatesNothing) {
  OpenLevel();
  Step();
  const auto* area = engine().FindObjectOfType<UpgradeArea>();
  ASSERT_NE(area, nullptr);
  const platform::Vec2 at = Zone("Upgrade Area");
  WalkTo(at.x, at.y - 4);
  auto visit = [&] {
    Walk({0, 1}, 4);
    EXPECT_TRUE(area->PanelPopped());
    Simulate(UpgradeArea::PANEL_SECONDS + 0.5f);
    Walk({0, -1}, 4);
    Simulate(UpgradeArea::PANEL_SECONDS + 0.5f);
    EXPECT_FALSE(area->PanelPopped());
  };
  visit();

  engine().Writer().WaitForAll();  // a save still being written on the writer's thread would count here
  testing_support::AllocationTrace trace(16);
  testing_support::AllocationScope scope;
  visit();
  visit();
  EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();
}

}  // namespace
