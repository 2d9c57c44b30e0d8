/*
 * Derives a UI rectangle from its parent's rectangle, the anchors, the pivot and the size delta.
 * Sizes and rectangles are computed on demand up the chain of parents, while the position is
 * stored in the transform. A setter that changes the geometry therefore has to rewrite local
 * positions itself, and Reflow carries the change down the subtree so that anchored positions stay
 * the same.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace platform {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  Transform* parent = transform().Parent();
  const ObjectId id = parent ? parent->Id() : ObjectId{};
  const bool lost = parentRect_.IsStale();  // the parent's rect transform was destroyed
  // A parent without a rect transform is remembered as null too; a changed epoch_ forces a new
  // lookup even under the same parent.
  if (id != parentId_ || parentEpoch_ != epoch_ || lost) {
    parentId_ = id;
    parentEpoch_ = epoch_;
    parentRect_ = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return parentRect_.Get();
}

UiRect RectTransform::ParentRectOrEmpty() const {
  const RectTransform* parent = ParentRect();
  return parent ? parent->Rect() : UiRect{};
}

// The point that anchored positions are measured from. For a parent spanning -100 to 100, anchors
// 0 and 1 with pivot 0.25 give -50.
Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
  const Vec2 lo = parent.min + anchorMin_ * parent.size;
  const Vec2 hi = parent.min + anchorMax_ * parent.size;
  return lo + (hi - lo) * pivot_;
}

// Anchors 0.25 and 0.75 in a parent 200 wide span 100, so a size delta of 10 gives a width of 110.
Vec2 RectTransform::SizeWithin(const UiRect& parent) const { return sizeDelta_ + (anchorMax_ - anchorMin_) * parent.size; }

UiRect RectTransform::RectWithin(const UiRect& parent) const {
  const Vec2 size = SizeWithin(parent);
  return {-pivot_ * size, size};
}

Vec2 RectTransform::Size() const { return SizeWithin(ParentRectOrEmpty()); }

UiRect RectTransform::Rect() const { return RectWithin(ParentRectOrEmpty()); }

Vec2 RectTransform::AnchoredPosition() const {
  return Vec2(transform().LocalPosition()) - AnchorReference(ParentRectOrEmpty());
}

void RectTransform::SetLocalXY(const Vec2& xy) {
  const Vec3& local = transform().LocalPosition();
  if (local.x != xy.x || local.y != xy.y) transform().SetLocalPosition({xy.x, xy.y, local.z});
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  SetLocalXY(AnchorReference(ParentRectOrEmpty()) + position);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  const UiRect parent = ParentRectOrEmpty();
  // The anchored position and the old rectangle must be taken before the anchors change, since
  // both are computed from them.
  const Vec2 anchored = Vec2(transform().LocalPosition()) - AnchorReference(parent);
  const UiRect before = RectWithin(parent);
  anchorMin_ = min;
  anchorMax_ = max;
  SetLocalXY(AnchorReference(parent) + anchored);
  Reflow(before, RectWithin(parent));
}

void RectTransform::SetPivot(const Vec2& pivot) {
  if (pivot == pivot_) return;
  const UiRect parent = ParentRectOrEmpty();
  const Vec2 anchored = Vec2(transform().LocalPosition()) - AnchorReference(parent);
  const UiRect before = RectWithin(parent);
  pivot_ = pivot;
  SetLocalXY(AnchorReference(parent) + anchored);
  // The size is unchanged, but the rectangle's minimum moves with the pivot, so children still
  // have to follow.
  Reflow(before, RectWithin(parent));
}

void RectTransform::SetSizeDelta(const Vec2& sizeDelta) {
  if (sizeDelta == sizeDelta_) return;
  const UiRect parent = ParentRectOrEmpty();
  const UiRect before = RectWithin(parent);
  sizeDelta_ = sizeDelta;
  Reflow(before, RectWithin(parent));
}

void RectTransform::SetSize(const Vec2& size) {
  SetSizeDelta(size - (anchorMax_ - anchorMin_) * ParentRectOrEmpty().size);
}

// Both rectangles are passed in because the fields already hold the new values, and Rect() could
// no longer give the old one. The descent ends at a child whose own rectangle is unchanged, such
// as one with coinciding anchors, or at one without a rect transform.
void RectTransform::Reflow(const UiRect& before, const UiRect& after) {
  if (before == after) return;
  for (Transform* child : transform().Children()) {
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    const Vec2 anchored = Vec2(child->LocalPosition()) - rect->AnchorReference(before);
    rect->SetLocalXY(rect->AnchorReference(after) + anchored);
    rect->Reflow(rect->RectWithin(before), rect->RectWithin(after));
  }
}

void RectTransform::GetWorldCorners(Vec3 (&out)[4]) const {
  const UiRect r = Rect();
  const Vec2 hi = r.Max();
  const Transform& t = transform();
  // Corners run from bottom left to top left, top right and bottom right.
  out[0] = t.TransformPoint({r.min.x, r.min.y, 0});
  out[1] = t.TransformPoint({r.min.x, hi.y, 0});
  out[2] = t.TransformPoint({hi.x, hi.y, 0});
  out[3] = t.TransformPoint({hi.x, r.min.y, 0});
}

}  // namespace platform
