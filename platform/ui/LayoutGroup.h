#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/RectTransform.h"

namespace platform {


/// Space kept free inside a layout group's rectangle, in its units.
struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;

  template <class V>
  void Fields(V& v) {
    v("left", left, Range{-10000, 10000});
    v("right", right, Range{-10000, 10000});
    v("top", top, Range{-10000, 10000});
    v("bottom", bottom, Range{-10000, 10000});
  }
};

/// Places its active children one after another, top to bottom or left to right, inside its padding.
/// It sets each child's anchors to its own top-left corner and, when it controls a child's size, the
/// child's size (preferred size, plus a share of the free space by flexibility or forced expansion).
/// Children with a layout element that ignores layout are left alone. The UI system lays out every
/// frame before drawing; LayoutRebuilder::RebuildImmediate does it at once.
class LayoutGroup : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  explicit LayoutGroup(Axis axis) : axis_(axis) {}

  Axis MainAxis() const { return axis_; }
  const LayoutPadding& Padding() const { return padding_; }
  void SetPadding(const LayoutPadding& padding) { padding_ = padding; }
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  Alignment ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(Alignment alignment) { childAlignment_ = alignment; }
  void SetChildControlSize(bool width, bool height) {
    controlWidth_ = width;
    controlHeight_ = height;
  }
  void SetChildForceExpand(bool width, bool height) {
    expandWidth_ = width;
    expandHeight_ = height;
  }

  /// Positions (and sizes) the direct children now.
  void Arrange();
  /// The size its children need: padding plus the children's preferred sizes and the spacing.
  Vec2 PreferredSize() const;
  RectTransform& Rect() const;

  template <class V>
  void Fields(V& v) {
    v("padding", padding_);
    v("spacing", spacing_, Range{-10000, 10000});
    v("childAlignment", childAlignment_);
    v("childControlWidth", controlWidth_);
    v("childControlHeight", controlHeight_);
    v("childForceExpandWidth", expandWidth_);
    v("childForceExpandHeight", expandHeight_);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Controls(int axis) const { return axis == 0 ? controlWidth_ : controlHeight_; }
  bool Expands(int axis) const { return axis == 0 ? expandWidth_ : expandHeight_; }

  struct Placement {
    RectTransform* rect;
    Vec2 size;
    float flex;
  };

  Axis axis_;
  LayoutPadding padding_;
  float spacing_ = 0;
  Alignment childAlignment_ = Alignment::TopLeft;
  bool controlWidth_ = false;
  bool controlHeight_ = false;
  bool expandWidth_ = false;
  bool expandHeight_ = false;
  mutable Ref<RectTransform> rect_;
  std::vector<Placement> children_;  // reused by every Arrange
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

/// Layout on demand.
class LayoutRebuilder {
 public:
  /// Arranges every enabled layout group in the active subtree of `root`, parents before children,
  /// so nested groups see the sizes their parents gave them.
  static void RebuildImmediate(RectTransform& root);
};

}  // namespace platform
