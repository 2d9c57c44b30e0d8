#include <gtest/gtest.h>

#include "platform/core/FrameCosts.h"

using platform::FrameCosts;

namespace {

TEST(FrameCostsTest, QuantilesComeToTheTenthOfAMillisecond) {
  FrameCosts costs;
  EXPECT_EQ(costs.Median(), 0) << "no frames";
  // 90 frames of 8 ms, 9 of 12.34 ms and one stall of 2.5 s (counted as a second in the histogram).
  for (int i = 0; i < 90; ++i) costs.Add(8.0);
  for (int i = 0; i < 9; ++i) costs.Add(12.34);
  costs.Add(2500);
  EXPECT_EQ(costs.Count(), 100u);
  EXPECT_NEAR(costs.Median(), 8.05, 1e-9);
  EXPECT_NEAR(costs.Quantile(0.9), 8.05, 1e-9) << "the 90th frame is still one of 8 ms";
  EXPECT_NEAR(costs.Quantile(0.95), 12.35, 1e-9);
  EXPECT_NEAR(costs.Quantile(1), 999.95, 1e-9);
  EXPECT_NEAR(costs.Quantile(0), 8.05, 1e-9) << "the quickest frame";
  EXPECT_EQ(costs.Max(), 2500);
  costs.Add(-1);  // a clock that stepped back counts as no time
  EXPECT_NEAR(costs.Quantile(0), 0.05, 1e-9);
}

}  // namespace
