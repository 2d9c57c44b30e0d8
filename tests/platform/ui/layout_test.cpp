/*
 * Checks how layout groups place and size their children, by comparing rectangles in the parent's
 * space after a rebuild. The fixture sets up a 200 x 300 list with a vertical group, and the tests
 * add items, change the group's settings and then rebuild, either directly or by running a frame.
 * Placements are read only after that, since adding an item does not lay it out by itself.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The rectangle of an element in its parent's space, as x, y of its top-left corner and its size.
struct Placed {
  float left, top, width, height;
  friend bool operator==(const Placed&, const Placed&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << "{" << p.left << ", " << p.top << ", " << p.width << ", " << p.height << "}";
  }
};

class LayoutTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Canvas>();
    list = Create("List", &canvas->transform());
    RectTransform::Of(*list).SetSizeDelta({200, 300});  // its rectangle runs from (-100, -150) to (100, 150)
    group = list->AddComponent<VerticalLayoutGroup>();
    // The sides get 10 and the top and bottom 20, so the inner area is 180 x 260, from (-90, -130)
    // to (90, 130).
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
  }
  RectTransform* Item(Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = Create("Item", &(parent ? parent : list)->transform());
    auto& r = RectTransform::Of(*o);
    r.SetSizeDelta(size);
    r.SetPivot({0.5f, 0.5f});
    return &r;
  }
  // The local position is that of the pivot and y points up, so the top edge lies (1 - pivot.y) of
  // the height above it. A 50 x 40 item with a centred pivot at (-65, 110) gives left -90 and top
  // 130.
  static Placed Of(const RectTransform& r) {
    const Vec2 size = r.Size();
    const Vec3 p = r.transform().LocalPosition();
    return {p.x - r.Pivot().x * size.x, p.y + (1 - r.Pivot().y) * size.y, size.x, size.y};
  }
  void Rebuild() { LayoutRebuilder::RebuildImmediate(RectTransform::Of(*list)); }

  GameObject* list = nullptr;
  VerticalLayoutGroup* group = nullptr;
};

TEST_F(LayoutTest, AVerticalGroupStacksChildrenDownFromItsTopInsideThePadding) {
  RectTransform* a = Item({50, 40});
  RectTransform* b = Item({80, 30});
  RectTransform* skipped = Item({10, 10});
  skipped->gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  skipped->SetAnchoredPosition({33, 44});
  RectTransform* hidden = Item({10, 10});
  hidden->gameObject().SetActive(false);
  RectTransform* c = Item({60, 20});
  Rebuild();
  EXPECT_EQ(Of(*a), (Placed{-90, 130, 50, 40}));
  // Each top is the previous one less its height and the spacing: 130 - 40 - 5 = 85, then 85 - 30
  // - 5 = 50.
  EXPECT_EQ(Of(*b), (Placed{-90, 85, 80, 30}));
  EXPECT_EQ(Of(*c), (Placed{-90, 50, 60, 20})) << "the ignored and the inactive child take no room";
  EXPECT_EQ(skipped->AnchoredPosition(), Vec2(33, 44));
  // The width is the widest child plus the side padding, 80 + 20. The height is 90 of children, 10
  // of spacing and 40 of padding.
  EXPECT_EQ(group->PreferredSize(), Vec2(100, 140));

  group->SetChildAlignment(Alignment::BottomRight);
  Rebuild();
  // The block is 100 tall and ends at -130, so it starts at -30. The right edge is 90, which puts
  // the left at 90 - 50 = 40.
  EXPECT_EQ(Of(*a), (Placed{40, -30, 50, 40})) << "the block of children moves to the bottom, each to the right";
  EXPECT_EQ(Of(*c), (Placed{30, -110, 60, 20}));
}

TEST_F(LayoutTest, ControlledSizesUsePreferredSizesAndShareTheFreeSpace) {
  RectTransform* header = Item({0, 0});
  header->gameObject().AddComponent<LayoutElement>()->SetPreferredSize(120, 50);
  RectTransform* body = Item({70, 10});
  // No preferred size is set here, so the item's own 70 x 10 serves as one, and the flexible
  // weights add to that.
  body->gameObject().AddComponent<LayoutElement>()->SetFlexible(1, 2);
  RectTransform* footer = Item({70, 10});
  footer->gameObject().AddComponent<LayoutElement>()->SetFlexible(0, 1);
  group->SetChildControlSize(true, true);
  Rebuild();
  // 260 inside the padding, 10 of spacing, 50 + 10 + 10 preferred: 180 left, shared 2 : 1.
  EXPECT_EQ(Of(*header), (Placed{-90, 130, 120, 50}));
  // The height is 10 + 120 = 130 and the footer's is 10 + 60 = 70, which ends exactly at the
  // bottom padding: -60 - 70 = -130.
  EXPECT_EQ(Of(*body), (Placed{-90, 75, 180, 130})) << "flexible across: the full inner width";
  EXPECT_EQ(Of(*footer), (Placed{-90, -60, 70, 70}));
}

TEST_F(LayoutTest, NestedGroupsAndTheFrameRebuild) {
  // Only heights are controlled, so the row keeps its width of 180 while its height of 0 gives way
  // to what its own group prefers.
  group->SetChildControlSize(false, true);
  GameObject* row = Create("Row", &list->transform());
  RectTransform::Of(*row).SetSizeDelta({180, 0});
  auto* rowGroup = row->AddComponent<HorizontalLayoutGroup>();
  rowGroup->SetSpacing(4);
  RectTransform* left = Item({30, 25}, row);
  RectTransform* right = Item({40, 35}, row);

  Step();  // laid out before the frame is drawn
  EXPECT_EQ(RectTransform::Of(*row).Size(), Vec2(180, 35)) << "the row is as tall as its tallest child";
  EXPECT_EQ(Of(*left), (Placed{-90, 17.5f, 30, 25}));
  // The row's left edge is -90 in its own space, so the second item starts at -90 + 30 + 4 = -56.
  EXPECT_EQ(Of(*right), (Placed{-56, 17.5f, 40, 35}));

  RectTransform* late = Item({20, 20}, row);
  // A centred item 20 wide starts at -10, while its laid-out place is -56 + 40 + 4 = -12, so the
  // two states can be told apart.
  EXPECT_EQ(Of(*late).left, -10) << "not laid out until asked";
  LayoutRebuilder::RebuildImmediate(RectTransform::Of(*list));
  EXPECT_EQ(Of(*late), (Placed{-12, 17.5f, 20, 20}));
}

}  // namespace
