/*
 * Builds a canvas from generated JSON and checks when its panels appear, what the level bar reads
 * and how the tutorial hand moves. Panels are driven mostly through level loads, starts and stage
 * results rather than called directly, so the tests cover their event subscriptions as well.
 * Visibility is read from the canvas group, because hidden panels stay active and keep listening.
 * The remaining tests build incomplete panels and look panels up by identifier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Scripts/Systems/UI/BlockInputPanel.h"
#include "Base/Scripts/Systems/UI/InitializePanel.h"
#include "Base/Scripts/Systems/UI/MainPanel.h"
#include "Base/Scripts/Systems/UI/TutorialPanel.h"
#include "Base/Scripts/Systems/UI/UISceneCanvasManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;

namespace {

/// A canvas with the four panels, each with its canvas group and layout element; the main panel has a
/// level bar of five steps whose texts read 1 to 5.
std::string Canvas() {
  // The two strings grow together: steps holds the scene objects, and units the records that point
  // at them by id. Both use the same index, so record 2 refers to "#active2", "#past2" and
  // "#text2".
  std::string steps, units;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    // The separator goes before each item but the first, which keeps the joined list valid JSON.
    // The text is the index plus one, so step 0 reads "1".
    steps += std::string(i ? ", " : "") + R"({"name": "Step)" + n + R"(", "children": [
        {"name": "Active", "id": "active)" + n + R"(", "components": [{"type": "Image"}]},
        {"name": "Past", "id": "past)" + n + R"(", "components": [{"type": "Image"}]},
        {"name": "Text", "id": "text)" + n + R"(", "components": [{"type": "Text", "fields": {"text": ")" +
             std::to_string(i + 1) + R"("}}]}]})";
    units += std::string(i ? ", " : "") + R"({"activePanel": "#active)" + n + R"(", "pastLevel": "#past)" + n +
             R"(", "levelText": "#text)" + n + R"("})";
  }
  // The type serves as both object name and component type. The panel component comes last, after
  // the group and layout element it works with.
  auto panel = [](const std::string& type, const std::string& fields = "{}", const std::string& children = "[]") {
    return R"({"name": ")" + type + R"(", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "LayoutElement"}, {"type": ")" + type + R"(", "fields": )" + fields + R"(}], "children": )" + children + "}";
  };
  // The text before the steps ends in a comma, so the main panel's child list is valid only with
  // at least one step.
  return R"({"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
         panel("MainPanel", R"({"levelBarUnits": [)" + units + R"(], "coinText": "#coins"})",
               R"([{"name": "Coins", "id": "coins", "components": [{"type": "Text"}]}, )" + steps + "]") +
         ", " +
         panel("TutorialPanel", R"({"swerveHand": "#hand"})",
               R"([{"name": "Hand", "id": "hand", "position": [195, -100, 0], "components": [{"type": "Image"}]}])") +
         ", " + panel("BlockInputPanel") + ", " + panel("InitializePanel") + "]}";
}

class PanelsTest : public testing_support::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    Boot(Canvas());
    main = engine().FindObjectOfType<MainPanel>();
    tutorial = engine().FindObjectOfType<TutorialPanel>();
    block = engine().FindObjectOfType<BlockInputPanel>();
    init = engine().FindObjectOfType<InitializePanel>();
    ASSERT_TRUE(main && tutorial && block && init);
    // Runs a first frame, so the panels have started before a test looks at them.
    Step();
  }
  // Reads visibility from alpha and also checks that the group's three settings agree: a visible
  // panel takes input and a hidden one lets it through. An alpha between 0 and 1 counts as hidden.
  static bool Shown(const UIPanelBase* panel) {
    const auto* group = panel->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->Alpha() == 1, group->BlocksRaycasts());
    EXPECT_EQ(group->Alpha() == 1, group->Interactable());
    EXPECT_TRUE(panel->gameObject().ActiveSelf());  // shown or hidden, never deactivated
    return group->Alpha() == 1;
  }
  std::string Bar() {
    // Per step: A (active), P (past) or - (neither), then its text.
    std::string out;
    // The active mark wins if both images are enabled. On level 7 the result is "P5 P6 A7 -8 -9 ",
    // with a space after the last step too.
    for (const LevelBarUnit& unit : main->levelBarUnits)
      out += std::string(unit.activePanel->Enabled() ? "A" : unit.pastLevel->Enabled() ? "P" : "-") +
             unit.levelText->GetText() + " ";
    return out;
  }

  MainPanel* main = nullptr;
  TutorialPanel* tutorial = nullptr;
  BlockInputPanel* block = nullptr;
  InitializePanel* init = nullptr;
};

TEST_F(PanelsTest, PanelsShowAndHideOnTheSceneStageAndLevelEvents) {
  EXPECT_TRUE(Shown(init));  // from its first frame
  // Shown by hand first; otherwise the check that the load hides it would pass without the load
  // doing anything.
  block->ShowPanel();
  LoadAndWait(&LevelManager::LoadLastLevel);
  EXPECT_FALSE(Shown(init));
  EXPECT_FALSE(Shown(block));
  EXPECT_TRUE(Shown(main));
  EXPECT_TRUE(Shown(tutorial));

  levels->StartLevel();
  EXPECT_FALSE(Shown(main));
  EXPECT_FALSE(Shown(tutorial));
  game->CompleteStage(false);
  EXPECT_TRUE(Shown(block));
}

TEST_F(PanelsTest, TheTutorialHandSwipesFromItsStartAndStopsWhereItIsWhenHidden) {
  Transform& hand = tutorial->swerveHand->transform();
  EXPECT_EQ(tutorial->handStartPosition, Vec3(195, -100, 0));
  LoadAndWait(&LevelManager::LoadLastLevel);
  // The swipe covers 390 units, from 195 to -195, and passes 0 halfway. Reaching 0 after 0.75 s
  // means 1.5 s for one way. The tolerance of 8 units allows for frame steps.
  Simulate(0.75f);  // half a swipe to -195
  EXPECT_NEAR(hand.LocalPosition().x, 0, 8);
  // At 2.25 s in total, the hand turned at 1.5 s and is halfway back, so it is near 0 again.
  Simulate(1.5f);  // back again (yoyo)
  EXPECT_NEAR(hand.LocalPosition().x, 0, 8);

  levels->StartLevel();
  // Compared exactly, since a stopped hand must not drift at all.
  const float stopped = hand.LocalPosition().x;
  Simulate(0.5f);
  EXPECT_EQ(hand.LocalPosition().x, stopped);
  EXPECT_FALSE(Tween::IsTweening(hand));

  LoadAndWait(&LevelManager::ReloadLevel);
  // One step is enough to leave 195 but not to get below 180. The hand had stopped near 0, so this
  // also shows that it returns to its recorded start instead of going on from there.
  Step();
  EXPECT_GT(hand.LocalPosition().x, 180);  // swiping from the start again
  EXPECT_LT(hand.LocalPosition().x, 195);
}

TEST_F(PanelsTest, TheLevelBarFollowsTheShownLevelNumber) {
  // The cases share one set of preferences and their order matters. The unset case has to come
  // before a number is stored, and the 12 coins saved for level 2 are still there for level 7.
  const struct {
    std::optional<int> fakeLevel;
    const char* bar;
    const char* coins;
  } cases[] = {
      {std::nullopt, "A1 -2 -3 -4 -5 ", "0"}, {0, "A1 -2 -3 -4 -5 ", "0"}, {1, "A1 -2 -3 -4 -5 ", "0"},
      {2, "P1 A2 -3 -4 -5 ", "12"},          {7, "P5 P6 A7 -8 -9 ", "12"},
  };
  for (const auto& c : cases) {
    if (c.fakeLevel) Prefs().SetInt("FakeLevel", *c.fakeLevel);
    if (c.fakeLevel == 2) Prefs().SetInt("Coin", 12);
    LoadAndWait(&LevelManager::LoadLastLevel);
    // An unset level is printed as -1 if this fails.
    EXPECT_EQ(Bar(), c.bar) << c.fakeLevel.value_or(-1);
    EXPECT_EQ(main->coinText->GetText(), c.coins);
  }
  // A bar of fewer than five steps shows what it has.
  main->levelBarUnits.resize(2);
  // Level 9 would begin at 7 and mark the third step active. With two steps left, just the past
  // levels 7 and 8 are visible.
  Prefs().SetInt("FakeLevel", 9);
  LoadAndWait(&LevelManager::LoadLastLevel);
  EXPECT_EQ(Bar(), "P7 P8 ");
}

TEST_F(PanelsTest, APanelMissingItsPartsSaysWhichAndWithoutAGroupChangesNothing) {
  // The errors are compared in order: the layout element is reported before the group.
  const struct {
    bool layout, group;
    std::vector<std::string> errors;
  } cases[] = {
      {false, true, {"Layout Element is null"}},
      {true, false, {"CanvasGroup is null"}},
      {false, false, {"Layout Element is null", "CanvasGroup is null"}},
  };
  for (const auto& c : cases) {
    GameObject* object = Create("Bare", &engine().Find("UI")->transform());
    if (c.layout) object->AddComponent<LayoutElement>();
    CanvasGroup* group = c.group ? object->AddComponent<CanvasGroup>() : nullptr;
    auto* panel = object->AddComponent<BlockInputPanel>();
    // Cleared after the panel is added, so the list below holds just what HidePanel reports.
    log().Clear();
    panel->HidePanel();
    std::vector<std::string> errors;
    for (const auto& e : log().Entries())
      if (e.level == LogLevel::Error) errors.push_back(e.text);
    EXPECT_EQ(errors, c.errors);
    // A missing layout element is reported but does not stop the panel from hiding through its
    // group.
    if (group) {
      EXPECT_EQ(group->Alpha(), 0);
    }
    // Removed at once, so the next case starts without the previous "Bare" object.
    engine().DestroyImmediate(*object);
  }
}

TEST_F(PanelsTest, PanelsByIdentifierTheFirstRecordWins) {
  auto* canvas = engine().Find("UI")->AddComponent<UISceneCanvasManager>();
  // "Main" is listed twice with different panels, to show that the later record does not replace
  // the earlier one. Lookup is case-sensitive, and an unknown identifier gives null.
  canvas->panels = {{"Main", main}, {"Tutorial", tutorial}, {"Main", block}};
  EXPECT_EQ(canvas->GetPanelByID("Main"), main);
  EXPECT_EQ(canvas->GetPanelByID("Tutorial"), tutorial);
  EXPECT_EQ(canvas->GetPanelByID("main"), nullptr);
  EXPECT_EQ(canvas->GetPanelByID("Shop"), nullptr);
}

}  // namespace
