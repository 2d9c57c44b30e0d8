/*
 * Exercises singleton lookup, the JSON form of a dictionary, box corners, reverse map lookup and
 * list shuffling. The singleton tests create scene objects through the engine fixture and count
 * its log entries, while the other tests call the helpers directly on local values.
 */
#include <gtest/gtest.h>

#include "Base/Scripts/Systems/Foundations/IListExtensions.h"
#include "Base/Scripts/Systems/Foundations/Managers.h"
#include "Base/Scripts/Systems/Foundations/SerializedDictionary.h"
#include "Base/Scripts/Systems/Foundations/Utilities.h"
#include "platform/data/JsonUtility.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class TestManager : public Singleton<TestManager> {};

class SingletonTest : public EngineFixture {};

TEST_F(SingletonTest, TwoActiveInstancesLogOnceThenTheFirstIsReturned) {
  auto* first = Create("A")->AddComponent<TestManager>();
  Create("B")->AddComponent<TestManager>();
  // The outcome depends on the order of calls: this first lookup meets two instances, logs the
  // error and gives null, and the later one gives `first` without logging again.
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(log().CountText("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                            "Reopening the Init scene and destroying all instances"),
            1);
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
}

TEST_F(SingletonTest, ADestroyedInstanceIsSearchedAgainAndAbsenceIsNull) {
  EXPECT_EQ(Managers::Instance(), nullptr);
  auto* a = Create("A")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), a);
  // The lookup above has already returned `a`, so a remembered pointer would now dangle; the next
  // lookup has to search again and find `b`.
  engine().DestroyImmediate(a->gameObject());
  auto* b = Create("B")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), b);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

struct IntDictionary : SerializedDictionary<std::string, int> {};

TEST(SerializedDictionaryTest, ReadingPairsUpToTheShorterListWithLaterDuplicatesWinning) {
  // Pairs are formed by position: a=1 and b=2, while "c" has no value and is dropped.
  auto d = JsonUtility::FromJson<IntDictionary>(R"({"keyData": ["a", "b", "c"], "valueData": [1, 2]})");
  EXPECT_EQ(d.Size(), 2u);
  d = JsonUtility::FromJson<IntDictionary>(R"({"keyData": ["a", "a"], "valueData": [1, 2]})");
  ASSERT_EQ(d.Size(), 1u);
  EXPECT_EQ(*d.Find("a"), 2);
  d.Set("z", 9);
  EXPECT_EQ(JsonUtility::ToJson(d), R"({"keyData":["a","z"],"valueData":[2,9]})");
}

TEST(UtilitiesTest, CornersInOrderAroundOriginOrCentre) {
  // The corners lie half the size from the centre, so at plus or minus 1. In the index, x weighs
  // 4, y 2 and z 1: corner 4 is (1, -1, -1). Around the centre, corner 0 has x = 10 - 1 = 9.
  const Bounds box{{10, 0, 0}, {2, 2, 2}};
  const auto local = Utilities::GetCorners(box, false);
  ASSERT_EQ(local.size(), 8u);
  EXPECT_EQ(local[0], Vec3(-1, -1, -1));
  EXPECT_EQ(local[1], Vec3(-1, -1, 1));
  EXPECT_EQ(local[2], Vec3(-1, 1, -1));
  EXPECT_EQ(local[4], Vec3(1, -1, -1));
  EXPECT_EQ(local[7], Vec3(1, 1, 1));
  EXPECT_EQ(Utilities::GetCorners(box, true)[0], Vec3(9, -1, -1));
  OrderedMap<std::string, int> m;
  m.Set("x", 1);
  m.Set("y", 2);
  // Both "y" and "w" hold 2; the key inserted first wins, not the alphabetically first.
  m.Set("w", 2);
  EXPECT_EQ(Utilities::KeyByValue(m, 2), "y");
  EXPECT_EQ(Utilities::KeyByValue(m, 5), "");
}

TEST(IListExtensionsTest, ShortListsDrawNoRandomNumber) {
  for (int n : {0, 1}) {
    // Seeding twice with the same number makes the two draws equal only if the shuffle between
    // them consumed none.
    Random::Seed(7);
    std::vector<int> list(static_cast<std::size_t>(n), 3);
    IListExtensions::Shuffle(list);
    const float next = Random::Value();
    Random::Seed(7);
    EXPECT_EQ(next, Random::Value()) << n;
  }
  std::vector<int> list{1, 2, 3, 4, 5};
  IListExtensions::Shuffle(list);
  // Sorting discards the shuffled order, so this checks that no element was lost or doubled, not
  // which permutation came out.
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
