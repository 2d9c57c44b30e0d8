/*
 * Exercises the stock board through the two calls a station makes: isAvailable() to ask for room
 * and UpdateText() to count a box. The fixture builds a scene of labels and zones that the board
 * refers to by id, and the tests read the result from label text, label colour and whether a zone
 * is active. Offers, the EqualityCheck() sweep and ResetEverything() work on the same counts. The
 * label and zone fields of green and pink are crossed, so a colour's result has to be looked up
 * under the other's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

// Grey is the colour the scene gives the labels. It differs from the white of a reset and the
// green of a full row, so an untouched label can be told from both.
const Vec4 kAuthored{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1};

/// A board over labels and zones named after their fields: orange needs 2, green 3, pink 1, red 0;
/// the blue row has neither label nor zone.
class StockBoardTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string objects;
    for (const char* row : {"orange", "green", "pink", "red"}) {
      const std::string r = row;
      // The ids are what the board's "#orangeTxt" and "#orangeZone" references point to. Each row
      // ends in a comma because the Board object follows the rows in the same JSON array.
      objects += R"({"name": ")" + r + R"(Txt", "id": ")" + r + R"(Txt", "components": [{"type": "Text", "fields": {"color": [0.5, 0.5, 0.5, 1]}}]},
        {"name": ")" + r + R"(Zone", "id": ")" + r + R"(Zone", "components": [{"type": "PickableCollectorStockpiler"}]},)";
    }
    WriteAsset("build.json", R"({"scenes": ["scenes/B.json"]})");
    WriteAsset("scenes/B.json", R"({"objects": [)" + objects + R"(
      {"name": "Board", "components": [{"type": "StockUIHelicopter", "fields": {
        "orangeBoxTxt": "#orangeTxt", "greenBoxTxt": "#greenTxt", "pinkBoxTxt": "#pinkTxt", "redBoxTxt": "#redTxt",
        "totalOrangeCount": 2, "totalPinkCount": 1, "totalGreenCount": 3, "totalRedCount": 0, "totalBlueCount": 4,
        "orangeStockpiler": "#orangeZone", "greenStockpiler": "#greenZone", "pinkStockpiler": "#pinkZone", "redsSockpiler": "#redZone"}}]}]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    board = engine().FindObjectOfType<StockUIHelicopter>();
  }
  Text* Label(const std::string& field) { return engine().Find(field + "Txt")->GetComponent<Text>(); }
  // Goes through the root objects by name, which also returns a zone that has been switched off;
  // the tests ask for such zones to check ActiveSelf().
  GameObject* Zone(const std::string& field) {
    for (GameObject* root : engine().Scenes().SceneAt(0)->RootObjects())
      if (root->Name() == field + "Zone") return root;
    return nullptr;
  }
  /// Offers one box as a station does: asks, and on a yes takes it and rewrites the label.
  bool Offer(BoxTypes c) {
    // A refusal has effects of its own: on a full row isAvailable() turns the label green and
    // switches the zone off, while the count stays as it was.
    if (!board->isAvailable(c)) return false;
    board->UpdateText(c);
    return true;
  }

  StockUIHelicopter* board = nullptr;
};

TEST_F(StockBoardTest, EachColourTakesItsTotalThenTheNextOfferCompletesItInTheCrossedRow) {
  // Green shows in the label and zone of the pink fields, and pink in those of the green ones.
  struct Case {
    BoxTypes colour;
    int total;
    const char* labelField;
  } cases[] = {{BoxTypes::Orange, 2, "orange"}, {BoxTypes::Green, 3, "pink"}, {BoxTypes::Pink, 1, "green"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labelField);
    Text* label = Label(c.labelField);
    EXPECT_EQ(label->GetText(), "0/" + std::to_string(c.total));
    EXPECT_EQ(label->Color(), kAuthored);
    // For orange the two offers bring the label from 0/2 to 2/2. The row is marked only by the
    // third offer, which is refused.
    for (int i = 1; i <= c.total; ++i) ASSERT_TRUE(Offer(c.colour));
    EXPECT_EQ(label->GetText(), std::to_string(c.total) + "/" + std::to_string(c.total));
    EXPECT_EQ(label->Color(), kAuthored);  // full, but not marked yet
    EXPECT_TRUE(Zone(c.labelField)->ActiveSelf());
    EXPECT_FALSE(Offer(c.colour));
    EXPECT_EQ(label->Color(), kGreen);
    EXPECT_FALSE(Zone(c.labelField)->ActiveSelf());
    EXPECT_EQ(board->Count(c.colour), c.total);
  }
  EXPECT_TRUE(Zone("red")->ActiveSelf());
}

TEST_F(StockBoardTest, ATotalOfZeroRefusesTheFirstBoxAndAnAbsentRowNothing) {
  // With 0 of 0 the row is full from the start, so the very first offer is refused and marks it.
  EXPECT_FALSE(Offer(BoxTypes::Red));
  EXPECT_EQ(Label("red")->Color(), kGreen);
  EXPECT_FALSE(Zone("red")->ActiveSelf());
  EXPECT_FALSE(Offer(BoxTypes::Blue));  // no label, no zone: skipped
  EXPECT_EQ(board->Count(BoxTypes::Blue), 0);
  // For a value without a row the question is answered with no, and UpdateText() has to return
  // without touching anything.
  EXPECT_FALSE(board->isAvailable(static_cast<BoxTypes>(7)));
  board->UpdateText(static_cast<BoxTypes>(7));
}

TEST_F(StockBoardTest, TheSweepMarksFullRowsAndTheResetOpensEveryRowInWhite) {
  Offer(BoxTypes::Pink);
  Offer(BoxTypes::Orange);
  // Marks full rows without any offer being made: pink stands at 1 of 1 and red at 0 of 0, but
  // orange only at 1 of 2.
  board->EqualityCheck();
  EXPECT_EQ(Label("green")->Color(), kGreen);  // pink is full
  EXPECT_FALSE(Zone("green")->ActiveSelf());
  EXPECT_EQ(Label("orange")->Color(), kAuthored);  // 1 of 2
  EXPECT_FALSE(Zone("red")->ActiveSelf());          // 0 of 0

  board->ResetEverything();
  for (const char* field : {"orange", "green", "pink", "red"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Label(field)->Color(), kWhite);
    EXPECT_TRUE(Zone(field)->ActiveSelf());
  }
  EXPECT_EQ(Label("orange")->GetText(), "0/2");
  // The crossing again: the green label carries pink's total of 1 and the pink label green's total
  // of 3.
  EXPECT_EQ(Label("green")->GetText(), "0/1");
  EXPECT_EQ(Label("pink")->GetText(), "0/3");
  EXPECT_EQ(Label("red")->GetText(), "0/0");
  // Pink was full before the reset, so accepting a box shows that the count itself went back to
  // zero and not just the text.
  EXPECT_TRUE(Offer(BoxTypes::Pink));
}

}  // namespace
