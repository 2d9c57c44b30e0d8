/*
 * Measures a group's children and places them in a row or column. Arrange makes two passes: the
 * first stores each participating child's size and flexibility in children_, the second shares out
 * the free space and writes anchors, size and position. PreferredSize inspects children the same
 * way but moves nothing, and recurses into nested groups through Preferred. RebuildTree arranges a
 * parent before its descendants, because a nested group's rectangle may be set by the group above
 * it.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

/// What a layout needs to know of one child, found with one walk over its components.
struct Child {
  RectTransform* rect = nullptr;
  const LayoutElement* element = nullptr;  // enabled ones only
  const LayoutGroup* group = nullptr;      // enabled ones only
};

/// The child as a participant: active, a UI element and not opted out; else no rect.
Child Inspect(Transform& t) {
  Child c;
  GameObject& o = t.gameObject();
  if (!o.ActiveInHierarchy()) return c;
  const auto& components = o.Components();
  for (std::size_t i = 1; i < components.size(); ++i) {  // 0 is the transform
    Component* component = components[i].get();
    if (!c.rect)
      if (auto* r = dynamic_cast<RectTransform*>(component)) {
        c.rect = r;
        continue;
      }
    if (!c.element)
      if (auto* e = dynamic_cast<const LayoutElement*>(component); e && e->Enabled()) {
        c.element = e;
        continue;
      }
    if (!c.group)
      if (auto* g = dynamic_cast<const LayoutGroup*>(component); g && g->Enabled()) c.group = g;
  }
  // Callers skip a child without a rect, so clearing it is how opting out takes effect.
  if (c.element && c.element->IgnoreLayout()) c.rect = nullptr;
  return c;
}

// Needs a child with a rect. An unset preferred size falls back to a nested group's needs, then
// the minimum, then the current size, and the minimum is a floor under the result: minimum 50 with
// preferred 30 gives 50.
float Preferred(const Child& c, int axis) {
  float min = -1, preferred = -1;
  if (c.element) {
    min = axis == 0 ? c.element->MinWidth() : c.element->MinHeight();
    preferred = axis == 0 ? c.element->PreferredWidth() : c.element->PreferredHeight();
  }
  if (preferred < 0) preferred = c.group ? c.group->PreferredSize()[axis] : min >= 0 ? min : c.rect->Size()[axis];
  return std::max(preferred, min);
}

// Unset is -1, so it is raised to 0 to keep it from lowering the total that the free space is
// divided by.
float Flexible(const Child& c, int axis) {
  return c.element ? std::max(axis == 0 ? c.element->FlexibleWidth() : c.element->FlexibleHeight(), 0.0f) : 0.0f;
}

}  // namespace

void LayoutGroup::OnCreate() { Rect(); }

void LayoutGroup::OnEnable() {
  engine().Ui().LayoutGroups().Add(this);
}

void LayoutGroup::OnDisable() {
  engine().Ui().LayoutGroups().Remove(this);
}

Vec2 LayoutGroup::PreferredSize() const {
  const int main = static_cast<int>(axis_), cross = 1 - main;
  Vec2 size{padding_.left + padding_.right, padding_.top + padding_.bottom};
  float along = 0, across = 0;
  int count = 0;
  for (Transform* t : transform().Children()) {
    const Child c = Inspect(*t);
    if (!c.rect) continue;
    along += Preferred(c, main);
    across = std::max(across, Preferred(c, cross));
    ++count;
  }
  // Spacing lies between children only: three children with spacing 10 add 20.
  if (count > 1) along += spacing_ * static_cast<float>(count - 1);
  size[main] += along;
  size[cross] += across;
  return size;
}

void LayoutGroup::Arrange() {
  const int main = static_cast<int>(axis_), cross = 1 - main;
  const UiRect area = Rect().Rect();
  const Vec2 inner = area.size - Vec2(padding_.left + padding_.right, padding_.top + padding_.bottom);

  // Sizes along the main axis first: the free space is shared only once all are known.
  children_.clear();
  float total = 0, flexTotal = 0;
  for (Transform* t : transform().Children()) {
    const Child c = Inspect(*t);
    if (!c.rect) continue;
    Vec2 size = c.rect->Size();
    float flex = 0;
    if (Controls(main)) {
      size[main] = Preferred(c, main);
      // Forced expansion acts as a flexibility of at least 1, so children with no value of their
      // own share equally.
      flex = std::max(Flexible(c, main), Expands(main) ? 1.0f : 0.0f);
    }
    // Across the axis there is nothing to share: a child either fills the inner space or takes its
    // preferred size, capped so that even its minimum cannot push it past the padding.
    if (Controls(cross))
      size[cross] = Expands(cross) || Flexible(c, cross) > 0 ? inner[cross] : std::min(Preferred(c, cross), inner[cross]);
    children_.push_back({c.rect, size, flex});
    total += size[main];
    flexTotal += flex;
  }
  if (children_.empty()) return;
  total += spacing_ * static_cast<float>(children_.size() - 1);
  const float free = inner[main] - total;
  // With 100 free and flexibilities 1 and 3, the children grow by 25 and 75, which leaves nothing
  // for alignment to distribute. When the children overflow, `free` is negative: they keep their
  // sizes and start at the leading edge.
  const bool share = free > 0 && flexTotal > 0;
  const Vec2 align = AlignmentFactors(childAlignment_);
  // The main axis runs left to right or top to bottom; `align` measures x from the left, y from the top.
  float cursor = share ? 0.0f : std::max(free, 0.0f) * align[main];

  for (Placement& p : children_) {
    RectTransform* rect = p.rect;
    Vec2 size = p.size;
    if (share) size[main] += free * p.flex / flexTotal;
    // Offsets of the child's top-left corner from the group's top-left corner, inside the padding.
    Vec2 offset;
    offset[main] = cursor;
    offset[cross] = (inner[cross] - size[cross]) * align[cross];
    // Offsets grow downwards while the rectangle's y grows upwards, so y is subtracted from the
    // top edge.
    const Vec2 topLeft{area.min.x + padding_.left + offset.x, area.Max().y - padding_.top - offset.y};

    // With both anchors on one point the size delta equals the size. These setters may also move
    // the child, so its position is worked out and written after them.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetSizeDelta(size);
    const Vec2 pivot = rect->Pivot();
    Transform& t = rect->transform();
    // The local position is where the pivot sits: a 100 by 40 child with a central pivot and its
    // top-left corner at (0, 0) goes to (50, -20).
    const Vec2 position{topLeft.x + pivot.x * size.x, topLeft.y - (1 - pivot.y) * size.y};
    const Vec3& local = t.LocalPosition();
    if (local.x != position.x || local.y != position.y) t.SetLocalPosition({position.x, position.y, local.z});

    cursor += size[main] + spacing_;
  }
}

RectTransform& LayoutGroup::Rect() const {
  if (RectTransform* r = rect_.Get()) return *r;
  RectTransform& r = RectTransform::Of(gameObject());
  rect_ = &r;
  return r;
}

namespace {
void RebuildTree(GameObject& o) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* group = o.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
  const auto& children = o.transform().Children();
  for (std::size_t i = 0; i < children.size(); ++i) RebuildTree(children[i]->gameObject());
}
}  // namespace

void LayoutRebuilder::RebuildImmediate(RectTransform& root) { RebuildTree(root.gameObject()); }

}  // namespace platform
