#pragma once

#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class FieldCopier;
class JsonReader;
class JsonWriter;

/// An axis-aligned rectangle in a rect transform's own space.
struct UiRect {
  Vec2 min{0};
  Vec2 size{0};
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// The placement of a UI element inside its parent's rectangle. It works beside the object's transform:
/// the transform's local position is where the element's pivot is, and the anchored position is that
/// point measured from the anchor reference point (the anchors' span in the parent's rectangle, at the
/// pivot's fraction). When a parent's rectangle changes, children keep their anchored positions, so an
/// element anchored to a corner stays at that corner; moving the transform moves the element.
///
/// In the screen-space canvas one unit is one pixel and an element's world position is its screen
/// position (origin bottom-left, y up).
class RectTransform final : public Component {
 public:
  RectTransform() { ++epoch_; }

  /// The object's rect transform, added when it has none.
  static RectTransform& Of(GameObject& object);

  const Vec2& AnchorMin() const { return anchorMin_; }
  const Vec2& AnchorMax() const { return anchorMax_; }
  /// Fractions of the parent's rectangle, 0 to 1. The anchored position is kept.
  void SetAnchors(const Vec2& min, const Vec2& max);
  const Vec2& Pivot() const { return pivot_; }
  /// The fraction of its own rectangle that the element's position names. The anchored position is kept.
  void SetPivot(const Vec2& pivot);
  /// Size minus the anchors' span; with both anchors at one point, the size itself.
  const Vec2& SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vec2& sizeDelta);
  /// The rectangle's size in its own units.
  Vec2 Size() const;
  /// Sets the size delta that gives this size under the parent's current rectangle.
  void SetSize(const Vec2& size);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vec2& position);

  /// The rectangle in own local space; the pivot is at the origin.
  UiRect Rect() const;
  /// World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 (&out)[4]) const;
  /// The parent's rect transform, or null.
  RectTransform* ParentRect() const;

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("sizeDelta", sizeDelta_);
    // The anchored position lives in the transform, so an instantiate copies it with the transform. The
    // data files read it here, once this element's and its parents' anchors and sizes are known.
    if constexpr (std::is_same_v<V, JsonReader> || std::is_same_v<V, JsonWriter>) {
      Vec2 anchored = AnchoredPosition();
      v("anchoredPosition", anchored);
      if constexpr (std::is_same_v<V, JsonReader>) SetAnchoredPosition(anchored);
    }
  }

 private:
  /// The anchor reference point and the size of this element within a given parent rectangle.
  Vec2 AnchorReference(const UiRect& parent) const;
  Vec2 SizeWithin(const UiRect& parent) const;
  UiRect RectWithin(const UiRect& parent) const;
  UiRect ParentRectOrEmpty() const;
  /// Children keep their anchored positions while this rectangle goes from `before` to `after`.
  void Reflow(const UiRect& before, const UiRect& after);
  void SetLocalXY(const Vec2& xy);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  // Zero, so that a rect transform added to a parent later (a canvas gets one at creation) leaves the
  // anchored positions of children placed before it unchanged.
  Vec2 sizeDelta_{0, 0};

  // The parent's rect transform is looked up on almost every query: cache it per parent, and let the
  // cache lapse whenever any rect transform is made (a parent may just have gained one).
  static inline uint32_t epoch_ = 0;
  mutable Ref<RectTransform> parentRect_;
  mutable ObjectId parentId_;
  mutable uint32_t parentEpoch_ = UINT32_MAX;
};

}  // namespace platform
