/*
 * Drives zones that take a set of item kinds from a carrier and turn it into an output item, and
 * checks the boards that show what is still needed. The fixture writes two rulesets and adds the
 * zones and boards to the carry scene, then logs what the assembler announces in `events` and the
 * frame of each accepted item in `frames`. Tests fill the carrier with Give, call the trigger
 * methods by hand and step the engine until enough items are in. Expected logs are exact, so both
 * the order and the number of announcements matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vantelo/Pickables/MultipleConditionMonitor.h"
#include "Vantelo/Pickables/PickableCollectorMultipleCondition.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "tests/Vantelo/CarryFixture.h"

using namespace platform;
using Vantelo::Pickables::Pickable;
using Vantelo::Pickables::PickableCollectorMultipleCondition;
using Vantelo::Pools::PickablePoolerSO;

namespace {

// Searched for in the log, so it has to agree with the text that the monitor writes.
constexpr const char* kMismatch = "Not enough text fields to monitor! Add new text fields so monitor can show them";

/// An assembler {Iron: 2, Box: 1} -> Gem with a board under it, a lenient zone {Iron: 0, Box: 1,
/// Gem: -1} -> Iron, and two boards whose texts do not match the assembler's ruleset. The zones have
/// no colliders: tests start and end the carrier's contact themselves.
class MultipleConditionTest : public CarryFixture {
 protected:
  // The returned text starts with a comma because it continues a list of objects.
  std::string ExtraObjects() override {
    // The scene refers to the rulesets, so they are written before it loads.
    WriteAsset("data/Assembly.json", R"({"type": "PickableCollectorMultipleConditionRuleset", "fields": {
        "TypeCountPairs": [{"PickablePooler": "asset:data/IronPool.json", "Count": 2}, {"PickablePooler": "asset:data/BoxPool.json", "Count": 1}],
        "OutputPooler": "asset:data/GemPool.json"}})");
    // Only the box count is above zero here, so one box is enough for an output. The output kind,
    // iron, is also listed with a count of 0, which lets a test tell produced iron from carried
    // iron.
    WriteAsset("data/Lenient.json", R"({"type": "PickableCollectorMultipleConditionRuleset", "fields": {
        "TypeCountPairs": [{"PickablePooler": "asset:data/IronPool.json", "Count": 0}, {"PickablePooler": "asset:data/BoxPool.json", "Count": 1},
                           {"PickablePooler": "asset:data/GemPool.json", "Count": -1}],
        "OutputPooler": "asset:data/IronPool.json"}})");
    // A fragment of a "fields" object without its braces, shared by both zones. One row, two
    // columns and two heights give four output cells, and the take period is 0.5 s.
    const std::string zone = R"("RowColumnHeight": {"RowCount": 1, "ColumnCount": 2, "HeightCount": 2, "RowColumnOffset": 0.5, "HeightOffset": 0.3},
        "JumpDuration": 0.1, "_stockpileEveryXSec": 0.5, "_jumpHeight": 1)";
    // "Board" names no zone and sits under the assembler, while the other two name it by id. The
    // assembler's ruleset has two pairs, so one text is too few and three are too many. Their
    // "authored" text is a marker that reveals any write to them.
    return R"(, {"name": "Assembler", "id": "asm", "position": [5, 0, 0], "components": [{"type": "PickableCollectorMultipleCondition", "fields": {
          "Ruleset": "asset:data/Assembly.json", "_modifiedStockpilePoint": "#out", )" + zone + R"(}}],
        "children": [{"name": "Out", "id": "out", "position": [0, 0, 2]},
          {"name": "Board", "components": [{"type": "MultipleConditionMonitor", "fields": {"_itemCountTexts": ["#t0", "#t1"]}}],
           "children": [{"name": "T0", "id": "t0", "components": [{"type": "Text"}]}, {"name": "T1", "id": "t1", "components": [{"type": "Text"}]}]}]},
      {"name": "Lenient", "position": [-5, 0, 0], "components": [{"type": "PickableCollectorMultipleCondition", "fields": {
          "Ruleset": "asset:data/Lenient.json", )" + zone + R"(}}]},
      {"name": "Short board", "components": [{"type": "MultipleConditionMonitor", "fields": {"_pickableCollectorMultipleCondition": "#asm", "_itemCountTexts": ["#s0"]}}],
       "children": [{"name": "S0", "id": "s0", "components": [{"type": "Text", "fields": {"text": "authored"}}]}]},
      {"name": "Long board", "components": [{"type": "MultipleConditionMonitor", "fields": {"_pickableCollectorMultipleCondition": "#asm", "_itemCountTexts": ["#l0", "#l1", "#l2"]}}],
       "children": [{"name": "L0", "id": "l0", "components": [{"type": "Text", "fields": {"text": "authored"}}]},
                    {"name": "L1", "id": "l1", "components": [{"type": "Text", "fields": {"text": "authored"}}]},
                    {"name": "L2", "id": "l2", "components": [{"type": "Text", "fields": {"text": "authored"}}]}]}])";
  }
  // The base SetUp has to run first, since the zones and the carrier are looked up in the loaded
  // scene.
  void SetUp() override {
    CarryFixture::SetUp();
    ASSERT_NE(engine().Find("Assembler"), nullptr);
    assembler = engine().Find("Assembler")->GetComponent<PickableCollectorMultipleCondition>();
    lenient = engine().Find("Lenient")->GetComponent<PickableCollectorMultipleCondition>();
    collider = carrier->GetComponent<Collider>();
    // An accepted item goes into both lists, an output only into `events`. So `frames.size()`
    // counts items, while `events` also shows where the outputs fell between them: three items and
    // one output give 3 frames but 4 events.
    assembler->Collected.Add([this](PickablePoolerSO* kind, int left) {
      events.push_back(Name(kind) + " " + std::to_string(left));
      frames.push_back(static_cast<int>(engine().FrameCount()));
    });
    assembler->Produced.Add([this] { events.push_back("produced"); });
  }
  // Whatever is neither iron nor box is reported as "Gem", so a further kind would need its own
  // case here.
  std::string Name(PickablePoolerSO* kind) const { return kind == iron ? "Iron" : kind == box ? "Box" : "Gem"; }
  void Give(PickablePoolerSO* kind, int count) {
    for (int i = 0; i < count; ++i) carrier->AddPickable(*kind->TakeFromPool());
  }
  // Adds up the visible and the hidden inventory, so callers need not know where a kind is
  // carried. A kind without a stack adds nothing.
  int Held(PickablePoolerSO* kind) {
    int n = 0;
    for (auto* inventory : {static_cast<Vantelo::InventoryBase*>(&carrier->Visible()), static_cast<Vantelo::InventoryBase*>(&carrier->Invisible())})
      if (const auto* stack = inventory->Pickables().Find(kind)) n += static_cast<int>(stack->size());
    return n;
  }
  std::string Text(const char* object) { return engine().Find(object)->GetComponent<platform::Text>()->GetText(); }
  /// Steps until `count` items have been accepted, at most `seconds`.
  void RunUntilCollected(std::size_t count, float seconds = 5) {
    // `count` is the total since the test began, not since this call: after three accepted items,
    // 4 waits for one more. Running out of time is not reported here, so the caller's next check
    // has to catch it.
    for (int f = 0; f * kFrame < seconds && frames.size() < count; ++f) Step();
  }

  PickableCollectorMultipleCondition* assembler = nullptr;
  PickableCollectorMultipleCondition* lenient = nullptr;
  Collider* collider = nullptr;
  std::vector<std::string> events;
  std::vector<int> frames;
};

// Three iron and one box cover one full set {2, 1} plus the first iron of the next. The fourth
// item therefore leaves one iron and one box needed, which the NeededCount checks confirm.
TEST_F(MultipleConditionTest, TakesInRulesetOrderOnePerPeriodAndStartsAgainAfterTheOutput) {
  Give(box, 1);  // entered first in the carrier, yet the ruleset puts iron first
  Give(iron, 3);
  Simulate(0.6f);  // settled on the carrier's back
  assembler->OnTriggerEnter(*collider);
  RunUntilCollected(4);
  EXPECT_EQ(events, (std::vector<std::string>{"Iron 1", "Iron 0", "Box 0", "produced", "Iron 1"}));
  ASSERT_EQ(frames.size(), 4u);
  // Accepts 30 to 32 frames between neighbouring items. The loop starts at 1 because the first
  // item has no predecessor.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 31, 1) << i;  // 0.5 s apart
  EXPECT_EQ(Held(iron) + Held(box), 0);
  EXPECT_EQ(assembler->NeededCount(iron), 1);
  EXPECT_EQ(assembler->NeededCount(box), 1);

  Simulate(0.5f);  // the thrown items have landed and shrunk away
  // Three iron and one box were thrown in, and the same numbers must be back in their pools once
  // the throws are over.
  EXPECT_EQ(iron->QueuedCount(), 3u);
  EXPECT_EQ(box->QueuedCount(), 1u);
  ASSERT_EQ(assembler->SpawnedCount(), 1u);
  Pickable* output = assembler->GetPickable();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->Pool(), gem);
  // The assembler stands at x = 5 and its "Out" child lies 2 further along z, so the first output
  // belongs at x = 5, z = 2.
  const Vec3 at = output->transform().Position();
  EXPECT_NEAR(at.x, 5, 1e-4f);
  EXPECT_NEAR(at.z, 2, 1e-4f);  // cell 0 of the output grid
}

// Splits one set over two visits. The counts must survive the exit, so the second visit needs just
// the box to finish the set that the two irons began.
TEST_F(MultipleConditionTest, AMetCountWaitsForTheOutputWhileTheMissingKindIsTakenTheMomentItComes) {
  Give(iron, 3);
  assembler->OnTriggerEnter(*collider);
  Simulate(2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"Iron 1", "Iron 0"}));
  EXPECT_EQ(Held(iron), 1);  // held, but no longer needed
  assembler->OnTriggerExit(*collider);

  Give(box, 1);
  Simulate(1.0f);  // away: nothing is taken and the counts stay
  EXPECT_EQ(Held(box), 1);
  // No Step runs between this call and the check below, so the box has to be taken and the output
  // announced inside the entry call itself.
  assembler->OnTriggerEnter(*collider);
  EXPECT_EQ(events, (std::vector<std::string>{"Iron 1", "Iron 0", "Box 0", "produced"}));  // at once
  // Three items are already in, so this waits for the iron left over from the first visit, now
  // needed for the next set.
  RunUntilCollected(4);
  EXPECT_EQ(events.back(), "Iron 1");
}

// Two boxes make two outputs, with iron and gems untouched. The outputs are iron too, but they
// stay in the zone, so the carrier still holds exactly its own two.
TEST_F(MultipleConditionTest, PairsCountingZeroOrLessAreNeverTakenAndNeverHoldProductionBack) {
  Give(iron, 2);
  Give(gem, 1);
  Give(box, 2);
  lenient->OnTriggerEnter(*collider);
  Simulate(3.0f);
  EXPECT_EQ(Held(box), 0);
  EXPECT_EQ(Held(iron), 2);
  EXPECT_EQ(Held(gem), 1);
  EXPECT_EQ(lenient->SpawnedCount(), 2u);
}

TEST_F(MultipleConditionTest, TheBoardShowsWhatIsStillNeededAndTheFullCountsAfterEachOutput) {
  platform::Text* ironLeft = engine().Find("T0")->GetComponent<platform::Text>();
  platform::Text* boxLeft = engine().Find("T1")->GetComponent<platform::Text>();
  auto board = [&] { return ironLeft->GetText() + "/" + boxLeft->GetText(); };
  EXPECT_EQ(board(), "2/1");  // bound through its parent zone
  // The board is read inside the handlers, so the expected list also requires the texts to be up
  // to date by the time these handlers run. "0/0" is seen at the last item, and "2/1" as soon as
  // the output is announced.
  std::vector<std::string> shown;
  assembler->Collected.Add([&](PickablePoolerSO*, int) { shown.push_back(board()); });
  assembler->Produced.Add([&] { shown.push_back(board()); });
  Give(iron, 3);
  Give(box, 1);
  assembler->OnTriggerEnter(*collider);
  RunUntilCollected(4);
  EXPECT_EQ(shown, (std::vector<std::string>{"1/1", "0/1", "0/0", "2/1", "1/1"}));

  // The assembler keeps working: the fifth item brings iron from 1 to 0, while the board stays at
  // the "1/1" it showed when switched off.
  engine().Find("Board")->SetActive(false);  // an inactive board no longer listens
  Give(iron, 1);
  RunUntilCollected(5);
  ASSERT_EQ(events.back(), "Iron 0");
  EXPECT_EQ(board(), "1/1");
}

TEST_F(MultipleConditionTest, ABoardWhoseTextsDoNotMatchTheRulesetLogsTheErrorAndShowsNothing) {
  // One error for the short board and one for the long one. The second check also rules out errors
  // from anywhere else, including the matching board.
  EXPECT_EQ(log().CountText(kMismatch), 2);
  EXPECT_EQ(log().Count(LogLevel::Error), 2);
  // Completes a whole set, so the boards get the chance to react to three items and an output. A
  // mismatched board must ignore these as well, not just leave its texts alone at load.
  Give(iron, 2);
  Give(box, 1);
  assembler->OnTriggerEnter(*collider);
  RunUntilCollected(3);
  ASSERT_EQ(events.back(), "produced");
  for (const char* text : {"S0", "L0", "L1", "L2"}) EXPECT_EQ(Text(text), "authored") << text;
}

}  // namespace
