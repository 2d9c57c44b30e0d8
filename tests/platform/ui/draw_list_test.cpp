/*
 * Builds small UI trees and checks which graphics the UI system hands out for drawing, in what
 * order, with what alpha and at which corners. The fixture makes canvases and 10 by 10 graphics,
 * and reduces a collected draw list to object names so that order compares as a list of strings.
 * Settings change between checks within a test, so later expectations build on the calls before
 * them.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class DrawListTest : public EngineFixture {
 protected:
  GameObject* MakeCanvas(const char* name, CanvasRenderMode mode, int order) {
    GameObject* o = Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->SetRenderMode(mode);
    c->SetSortingOrder(order);
    return o;
  }
  template <class G = Image>
  G* Graphic(const char* name, GameObject* parent, Vec4 color = Vec4(1)) {
    GameObject* o = Create(name, &parent->transform());
    auto* g = o->AddComponent<G>();
    g->SetColor(color);
    RectTransform::Of(*o).SetSizeDelta({10, 10});
    return g;
  }
  std::vector<std::string> Names() {
    std::vector<UiDrawItem> items;
    engine().Ui().CollectDrawItems(items);
    std::vector<std::string> names;
    for (const auto& i : items) names.push_back(i.graphic->gameObject().Name());
    return names;
  }
};

TEST_F(DrawListTest, CanvasGroupsMultiplyTheirAlphaDownTheTree) {
  GameObject* canvas = MakeCanvas("Canvas", CanvasRenderMode::ScreenSpaceOverlay, 0);
  GameObject* panel = Create("Panel", &canvas->transform());
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* icon = Graphic("Icon", panel, {1, 1, 1, 0.8f});
  GameObject* inner = Create("Inner", &panel->transform());
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->SetAlpha(0.5f);
  Text* label = Graphic<Text>("Label", inner);

  // The colour's own alpha is multiplied by that of the groups above it: 0.8 * 0.5 for the icon, 1
  // * 0.5 * 0.5 for the label.
  EXPECT_FLOAT_EQ(icon->DrawnColor().w, 0.4f);
  EXPECT_FLOAT_EQ(label->DrawnColor().w, 0.25f);
  panel->GetComponent<CanvasGroup>()->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::Resolve(*inner).interactable);
  // Ignoring the parents cuts off both effects of the panel: its half alpha, which leaves 1 * 0.5,
  // and its non-interactable state.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(label->DrawnColor().w, 0.5f);
  EXPECT_TRUE(CanvasGroup::Resolve(*inner).interactable);
  // The ignore flag drops out with the disabled group. The alpha is 0.5 either way, so it is the
  // interactable check that shows the panel counts again.
  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(label->DrawnColor().w, 0.5f) << "a disabled group has no effect: only the panel's half";
  EXPECT_FALSE(CanvasGroup::Resolve(*inner).interactable);

  // A fill, and a fade that overshoots (an eased tween of the opacity), stay within 0 to 1.
  icon->SetFillAmount(1.2f);
  EXPECT_EQ(icon->FillAmount(), 1.0f);
  icon->SetFillAmount(-0.1f);
  EXPECT_EQ(icon->FillAmount(), 0.0f);
  // Clamped to 1, so the icon shows its own 0.8 and not 0.8 * 1.5 = 1.2.
  panel->GetComponent<CanvasGroup>()->SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(icon->DrawnColor().w, 0.8f);
  panel->GetComponent<CanvasGroup>()->SetAlpha(-0.2f);
  EXPECT_EQ(icon->DrawnColor().w, 0.0f);

  panel->GetComponent<CanvasGroup>()->SetAlpha(0);
  EXPECT_TRUE(Names().empty()) << "nothing invisible is drawn";
}

TEST_F(DrawListTest, DrawOrderIsWorldThenScreenCanvasesBySortingOrderThenHierarchy) {
  GameObject* top = MakeCanvas("Top", CanvasRenderMode::ScreenSpaceOverlay, 5);
  GameObject* hud = MakeCanvas("Hud", CanvasRenderMode::ScreenSpaceOverlay, 0);
  GameObject* sign = MakeCanvas("Sign", CanvasRenderMode::WorldSpace, 10);
  Graphic("Popup", top);
  Image* back = Graphic("Back", hud);
  Graphic("Front", &back->gameObject());
  Graphic("Beside", hud);
  Graphic<Text>("Price", sign);
  // The sign comes first despite its order of 10, since world canvases precede screen ones. Hud
  // (0) goes before Top (5) although it was created later, and within it the walk is depth first:
  // Back, its child Front, then the sibling Beside.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Price", "Back", "Front", "Beside", "Popup"}));

  std::vector<UiDrawItem> items;
  back->Rect().SetAnchoredPosition({100, 50});
  engine().Ui().CollectDrawItems(items);
  ASSERT_EQ(items[1].graphic, back);
  // On a 1280 x 720 screen, 640 + 100 - 5 = 735 and 360 + 50 - 5 = 405. Corner 0 is the bottom
  // left, corner 2 the top right.
  EXPECT_EQ(items[1].corners[0], Vec3(735, 405, 0)) << "screen pixels: centre plus the anchored position, less half the size";
  EXPECT_EQ(items[1].corners[2], Vec3(745, 415, 0));
}

TEST_F(DrawListTest, ANestedCanvasIsPartOfItsRootUnlessTheOuterOneIsSwitchedOff) {
  GameObject* outer = MakeCanvas("Outer", CanvasRenderMode::ScreenSpaceOverlay, 0);
  GameObject* inner = MakeCanvas("Inner", CanvasRenderMode::ScreenSpaceOverlay, 0);
  inner->transform().SetParent(&outer->transform());
  Graphic("Icon", inner);
  EXPECT_FALSE(inner->GetComponent<Canvas>()->IsRoot());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Icon"})) << "drawn once, with its root";
  // With the outer canvas off, the inner one becomes a root itself, so the icon stays in the list.
  outer->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(inner->GetComponent<Canvas>()->IsRoot());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Icon"}));
}

TEST_F(DrawListTest, AWorldCanvasHitsThroughItsOwnCameraOrTheMainOne) {
  GameObject* sign = MakeCanvas("Sign", CanvasRenderMode::WorldSpace, 0);
  auto* canvas = sign->GetComponent<Canvas>();
  auto* main = Create("Main")->AddComponent<Camera>();
  main->SetMain(true);
  auto* own = Create("Own")->AddComponent<Camera>();
  EXPECT_EQ(canvas->EventCamera(), main);
  canvas->SetWorldCamera(own);
  EXPECT_EQ(canvas->EventCamera(), own);
  // An overlay canvas has no event camera, even while a main camera exists.
  EXPECT_EQ(MakeCanvas("Hud", CanvasRenderMode::ScreenSpaceOverlay, 0)->GetComponent<Canvas>()->EventCamera(), nullptr);
}

}  // namespace
