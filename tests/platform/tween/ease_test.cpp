/*
 * Checks the easing curves against reference values, at and beyond their ends and under different
 * overshoots, and then the names by which data files choose eases and tween modes. The curve tests
 * call the easing function directly, with no engine or tween. The loops that cast an integer to an
 * ease rely on the enumerators running without gaps from zero to InOutBounce.
 */
#include <gtest/gtest.h>

#include "platform/data/DataError.h"
#include "platform/data/JsonReader.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenModes.h"

using namespace platform;

namespace {

// An ease placed after InOutBounce would be missed by the loops, so this must name the last one.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Reference values of the standard (Penner) easing equations at t = 0.2, 0.5 and 0.7, Back with
// overshoot 1.70158, computed independently in double precision.
struct EaseCase {
  Ease ease;
  // Read with the same index as kTimes in the test below, so both must keep the same order and
  // length.
  float expected[3];
};
constexpr EaseCase kReference[] = {
    {Ease::Linear, {0.2000000, 0.5000000, 0.7000000}},
    {Ease::InSine, {0.0489435, 0.2928932, 0.5460095}},
    {Ease::OutSine, {0.3090170, 0.7071068, 0.8910065}},
    {Ease::InOutSine, {0.0954915, 0.5000000, 0.7938926}},
    {Ease::InQuad, {0.0400000, 0.2500000, 0.4900000}},
    {Ease::OutQuad, {0.3600000, 0.7500000, 0.9100000}},
    {Ease::InOutQuad, {0.0800000, 0.5000000, 0.8200000}},
    {Ease::InCubic, {0.0080000, 0.1250000, 0.3430000}},
    {Ease::OutCubic, {0.4880000, 0.8750000, 0.9730000}},
    {Ease::InOutCubic, {0.0320000, 0.5000000, 0.8920000}},
    {Ease::InQuart, {0.0016000, 0.0625000, 0.2401000}},
    {Ease::OutQuart, {0.5904000, 0.9375000, 0.9919000}},
    {Ease::InOutQuart, {0.0128000, 0.5000000, 0.9352000}},
    {Ease::InQuint, {0.0003200, 0.0312500, 0.1680700}},
    {Ease::OutQuint, {0.6723200, 0.9687500, 0.9975700}},
    {Ease::InOutQuint, {0.0051200, 0.5000000, 0.9611200}},
    {Ease::InExpo, {0.0039062, 0.0312500, 0.1250000}},
    {Ease::OutExpo, {0.7500000, 0.9687500, 0.9921875}},
    {Ease::InOutExpo, {0.0078125, 0.5000000, 0.9687500}},
    {Ease::InCirc, {0.0202041, 0.1339746, 0.2858572}},
    {Ease::OutCirc, {0.6000000, 0.8660254, 0.9539392}},
    {Ease::InOutCirc, {0.0417424, 0.5000000, 0.9000000}},
    {Ease::InBack, {-0.0464506, -0.0876975, 0.0928677}},
    {Ease::OutBack, {0.7058022, 1.0876975, 1.0801995}},
    {Ease::InOutBack, {-0.0925557, 0.5000000, 1.0788335}},
    {Ease::InElastic, {-0.0019531, -0.0156250, 0.1250000}},
    {Ease::OutElastic, {1.1250000, 1.0156250, 1.0039062}},
    {Ease::InOutElastic, {-0.0039062, 0.5000000, 0.9760611}},
    {Ease::InBounce, {0.0600000, 0.2343750, 0.3193750}},
    {Ease::OutBounce, {0.3025000, 0.7656250, 0.9306250}},
    {Ease::InOutBounce, {0.1137500, 0.5000000, 0.9550000}},
};

TEST(EaseTest, EveryCurveMatchesTheStandardEquations) {
  // Stops the build when an ease is added or removed before the last one without its row here.
  static_assert(std::size(kReference) == kEaseCount, "one row per ease");
  constexpr float kTimes[] = {0.2f, 0.5f, 0.7f};
  // For example, InOutQuad at 0.7 is 1 - 2 * 0.3 * 0.3 = 0.82. The tolerance leaves room for float
  // rounding only.
  for (const EaseCase& c : kReference)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(EaseValue(c.ease, kTimes[k]), c.expected[k], 2e-6f) << EnumName(c.ease) << " at " << kTimes[k];
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsTime) {
  for (int e = 0; e < kEaseCount; ++e) {
    const Ease ease = static_cast<Ease>(e);
    // The ends are compared exactly, though a formula may miss them: 2^(10t - 10) for InExpo gives
    // 2^-10 at t = 0, not 0.
    EXPECT_EQ(EaseValue(ease, 0), 0.0f) << EnumName(ease);
    EXPECT_EQ(EaseValue(ease, 1), 1.0f) << EnumName(ease);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EnumName(ease);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EnumName(ease);
  }
}

TEST(EaseTest, OvershootShapesTheBackCurves) {
  // Without overshoot InBack is InCubic; more overshoot pulls further back before the start.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.3f, 0), EaseValue(Ease::InCubic, 0.3f), 1e-6f);
  // With overshoot s, InBack is (s + 1)t^3 - s t^2. At t = 0.3 that is 0.162 - 0.45 = -0.288 for 5
  // and 0.081 - 0.18 = -0.099 for 2.
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f, 5), EaseValue(Ease::InBack, 0.3f, 2));
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 5), EaseValue(Ease::OutBack, 0.7f, 2));
  // The two halves meet at the midpoint whatever the overshoot.
  EXPECT_NEAR(EaseValue(Ease::InOutBack, 0.5f, 5), 0.5f, 1e-6f);
}

// Each default differs from the value in the JSON below, so a field that was not read would fail
// its check.
struct Authored {
  Ease ease = Ease::Linear;
  LoopType loop = LoopType::Restart;
  RotateMode mode = RotateMode::Shortest;
  PathType path = PathType::Linear;
  template <class V>
  void Fields(V& v) {
    v("ease", ease);
    v("loop", loop);
    v("mode", mode);
    v("path", path);
  }
};

TEST(EaseTest, DataFilesNameEasesAndModes) {
  // Each name must lead back to its own value, which also rules out two eases sharing one name.
  for (int e = 0; e < kEaseCount; ++e)
    EXPECT_EQ(EnumFromName<Ease>(EnumName(static_cast<Ease>(e))), static_cast<Ease>(e));

  Authored a;
  const Json json = Json::parse(R"({"ease": "InOutBack", "loop": "Yoyo", "mode": "Beyond360", "path": "CatmullRom"})");
  JsonReader::ReadFields(a, json, "hover.json", "", nullptr, nullptr);
  EXPECT_EQ(a.ease, Ease::InOutBack);
  EXPECT_EQ(a.loop, LoopType::Yoyo);
  EXPECT_EQ(a.mode, RotateMode::Beyond360);
  EXPECT_EQ(a.path, PathType::CatmullRom);

  // A misspelt name has to throw; keeping the old value would hide the mistake from whoever wrote
  // the data.
  const Json wrong = Json::parse(R"({"ease": "InOutBackk"})");
  EXPECT_THROW(JsonReader::ReadFields(a, wrong, "hover.json", "", nullptr, nullptr), DataError);
}

}  // namespace
