#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

const LayoutElement* ElementOf(const GameObject& o) {
  const auto* e = o.GetComponent<LayoutElement>();
  return e && e->Enabled() ? e : nullptr;
}

/// Whether a child takes part: active, a UI element, and not opted out.
RectTransform* LayoutChild(Transform& child) {
  GameObject& o = child.gameObject();
  if (!o.ActiveInHierarchy()) return nullptr;
  auto* rect = o.GetComponent<RectTransform>();
  if (!rect) return nullptr;
  if (const LayoutElement* e = ElementOf(o); e && e->IgnoreLayout()) return nullptr;
  return rect;
}

float Preferred(const RectTransform& rect, int axis) {
  const GameObject& o = rect.gameObject();
  float min = -1, preferred = -1;
  if (const LayoutElement* e = ElementOf(o)) {
    min = axis == 0 ? e->MinWidth() : e->MinHeight();
    preferred = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
  }
  if (preferred < 0) {
    if (const auto* group = o.GetComponent<LayoutGroup>(); group && group->Enabled())
      preferred = group->PreferredSize()[axis];
    else
      preferred = min >= 0 ? min : rect.Size()[axis];
  }
  return std::max(preferred, min);
}

float Flexible(const RectTransform& rect, int axis) {
  const LayoutElement* e = ElementOf(rect.gameObject());
  return e ? std::max(axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight(), 0.0f) : 0.0f;
}

}  // namespace

void LayoutGroup::OnCreate() { RectTransform::Of(gameObject()); }

void LayoutGroup::OnEnable() {
  if (auto* ui = UiSystem::Current()) ui->LayoutGroups().Add(this);
}

void LayoutGroup::OnDisable() {
  if (auto* ui = UiSystem::Current()) ui->LayoutGroups().Remove(this);
}

Vec2 LayoutGroup::PreferredSize() const {
  const int main = static_cast<int>(axis_), cross = 1 - main;
  Vec2 size{padding_.left + padding_.right, padding_.top + padding_.bottom};
  float along = 0, across = 0;
  int count = 0;
  for (Transform* child : transform().Children()) {
    const RectTransform* rect = LayoutChild(*child);
    if (!rect) continue;
    along += Preferred(*rect, main);
    across = std::max(across, Preferred(*rect, cross));
    ++count;
  }
  if (count > 1) along += spacing_ * static_cast<float>(count - 1);
  size[main] += along;
  size[cross] += across;
  return size;
}

void LayoutGroup::Arrange() {
  const int main = static_cast<int>(axis_), cross = 1 - main;
  const UiRect area = RectTransform::Of(gameObject()).Rect();
  const Vec2 inner = area.size - Vec2(padding_.left + padding_.right, padding_.top + padding_.bottom);

  // Sizes along the main axis first: the free space is shared only once all are known.
  float total = 0, flexTotal = 0;
  int count = 0;
  for (Transform* child : transform().Children()) {
    const RectTransform* rect = LayoutChild(*child);
    if (!rect) continue;
    total += Controls(main) ? Preferred(*rect, main) : rect->Size()[main];
    flexTotal += Controls(main) ? std::max(Flexible(*rect, main), Expands(main) ? 1.0f : 0.0f) : 0.0f;
    ++count;
  }
  if (count == 0) return;
  total += spacing_ * static_cast<float>(count - 1);
  const float free = inner[main] - total;
  const bool share = free > 0 && flexTotal > 0;
  const Vec2 align = AlignmentFactors(childAlignment_);
  // The main axis runs left to right or top to bottom; `align` measures x from the left, y from the top.
  float cursor = share ? 0.0f : std::max(free, 0.0f) * align[main];

  for (Transform* child : transform().Children()) {
    RectTransform* rect = LayoutChild(*child);
    if (!rect) continue;
    Vec2 size = rect->Size();
    if (Controls(main)) {
      size[main] = Preferred(*rect, main);
      if (share) size[main] += free * std::max(Flexible(*rect, main), Expands(main) ? 1.0f : 0.0f) / flexTotal;
    }
    if (Controls(cross))
      size[cross] = Expands(cross) || Flexible(*rect, cross) > 0 ? inner[cross] : std::min(Preferred(*rect, cross), inner[cross]);
    const float crossOffset = (inner[cross] - size[cross]) * align[cross];

    // Offsets of the child's top-left corner from the group's top-left corner, inside the padding.
    Vec2 offset;
    offset[main] = cursor;
    offset[cross] = crossOffset;
    const Vec2 topLeft{area.min.x + padding_.left + offset.x, area.Max().y - padding_.top - offset.y};

    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetSizeDelta(size);
    const Vec2 pivot = rect->Pivot();
    const Vec2 position{topLeft.x + pivot.x * size.x, topLeft.y - (1 - pivot.y) * size.y};
    const Vec3& local = child->LocalPosition();
    if (local.x != position.x || local.y != position.y) child->SetLocalPosition({position.x, position.y, local.z});

    cursor += size[main] + spacing_;
  }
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
