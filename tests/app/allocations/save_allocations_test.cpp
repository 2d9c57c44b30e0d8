// A save in play takes nothing from the heap, on the game's thread or the writer's.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "platform/data/JsonUtility.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "tests/helicopter_factory/YardFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Vantelo::DataAssets::SaveableRuntimeIntVariable;
using Vantelo::DataAssets::SaveManager;

class SaveAllocationsTest : public YardFixture {};

// The yard's saves after a sale or a purchase (in the background) and at a pause (waited for), the
// values growing to their longest: each is the file the document writer would make, the one it
// replaces kept as the previous copy, and none allocates.
TEST_F(SaveAllocationsTest, ASaveInPlayTakesNothingFromTheHeapAndWritesTheSameBytes) {
  OpenLevel();
  Step();
  SaveManager* manager = engine().FindObjectOfType<SaveManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(manager->Saveables().empty());
  auto* variable = dynamic_cast<SaveableRuntimeIntVariable*>(manager->Saveables().front().Get());
  ASSERT_NE(variable, nullptr);
  const std::filesystem::path file = DataDir() / SaveManager::kFileName;

  std::string before;
  for (const int value : {7, 123456, -1, 2000000000, INT_MIN, 42}) {
    variable->SetRuntimeValue(value);
    engine().Writer().WaitForAll();
    testing_support::AllocationTrace trace;
    testing_support::AllocationScope scope;
    if (value % 2)
      SaveManager::SaveProgress();
    else
      EXPECT_TRUE(manager->SaveAll());
    engine().Writer().WaitForAll();
    EXPECT_EQ(scope.Count(), 0u) << "saving " << value << "; where the first allocations came from:\n" << trace.Stacks();

    Vantelo::SaveData expected;
    for (const auto& ref : manager->Saveables()) expected.saves.Set(ref->GetGuid(), std::any_cast<int>(ref->CaptureState()));
    const std::optional<std::string> text = platform::Files::ReadAllText(file);
    EXPECT_EQ(text, platform::JsonUtility::ToJson(expected)) << "saving " << value;
    if (!before.empty()) {
      EXPECT_EQ(platform::Files::ReadAllText(platform::Files::PreviousCopyOf(file)), before);
    }
    before = text.value_or("");
  }
  EXPECT_FALSE(manager->LastSaveFailed());
}

}  // namespace
