#include "platform/ui/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

bool Overlap(const UiRect& a, const UiRect& b, float margin) {
  return a.min.x < b.Max().x + margin && b.min.x < a.Max().x + margin && a.min.y < b.Max().y + margin &&
         b.min.y < a.Max().y + margin;
}

/// Grows `box` by the corners of every graphic drawn in the tree, each mapped by `map`.
template <class Map>
void Gather(GameObject& o, UiRect& box, bool& any, const Map& map) {
  if (!o.ActiveInHierarchy()) return;
  if (auto* g = o.GetComponent<Graphic>(); g && g->IsActiveAndEnabled() && g->DrawnColor().w > 0) {
    Vec3 corners[4];
    g->Rect().GetWorldCorners(corners);
    for (const Vec3& c : corners) {
      const Vec2 p = map(c);
      if (!any) box = {p, Vec2(0)};
      const Vec2 lo = glm::min(box.min, p), hi = glm::max(box.Max(), p);
      box = {lo, hi - lo};
      any = true;
    }
  }
  for (Transform* child : o.transform().Children()) Gather(child->gameObject(), box, any, map);
}

/// The interface's rectangles: every graphic drawn on a screen canvas, each on its own, outside the
/// subtrees the layout is told to leave out.
void GatherInterface(GameObject& o, std::vector<UiRect>& out) {
  if (!o.ActiveInHierarchy() || o.GetComponent<LabelLayoutIgnore>()) return;
  if (auto* g = o.GetComponent<Graphic>(); g && g->IsActiveAndEnabled() && g->DrawnColor().w > 0) {
    Vec3 corners[4];
    g->Rect().GetWorldCorners(corners);
    Vec2 lo(corners[0]), hi(corners[0]);
    for (const Vec3& c : corners) {
      lo = glm::min(lo, Vec2(c));
      hi = glm::max(hi, Vec2(c));
    }
    if (hi.x > lo.x && hi.y > lo.y) out.push_back({lo, hi - lo});
  }
  for (Transform* child : o.transform().Children()) GatherInterface(child->gameObject(), out);
}

// A label that collides is moved no further than this share of its own size up or down, and aside,
// and then tried smaller, before it is hidden.
constexpr float kMaxLift = 1.5f, kMaxAside = 0.75f;
constexpr float kScales[] = {1, 0.75f, 0.55f};
// A step aside costs more than one up or down: a sign reads as its zone's while above it.
constexpr float kAsideCost = 1.5f;

}  // namespace

void LabelLayout::Reserve(std::size_t canvases, std::size_t graphics) {
  labels_.reserve(canvases);
  order_.reserve(canvases);
  shown_.reserve(canvases);
  interface_.reserve(graphics);
}

void LabelLayout::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) return;
  for (Label& l : labels_) Restore(l);
  labels_.clear();
  shown_.clear();
  interface_.clear();
}

LabelLayout::Label& LabelLayout::StateOf(Canvas& canvas) {
  for (Label& l : labels_)
    if (l.canvas.Get() == &canvas) return l;
  Label& l = labels_.emplace_back();
  l.canvas = &canvas;
  buttons_.clear();
  canvas.gameObject().GetComponentsInChildren(buttons_, true);
  l.interactive = !buttons_.empty();
  l.home = canvas.transform().LocalPosition();
  l.homeScale = canvas.transform().LocalScale();
  return l;
}

void LabelLayout::Restore(Label& l) {
  Canvas* canvas = l.canvas.Get();
  if (!canvas) return;
  if (l.moved) {
    Transform& t = canvas->transform();
    // Only what the layout wrote is undone: a move of the label's own since then stays.
    if (t.LocalPosition() == l.written) t.SetLocalPosition(l.home);
    if (t.LocalScale() == l.writtenScale) t.SetLocalScale(l.homeScale);
    l.moved = false;
  }
  canvas->SetLabelAlpha(1);
}

const UiRect* LabelLayout::Blocker(const UiRect& rect, float margin) const {
  for (const UiRect& r : interface_)
    if (Overlap(rect, r, margin)) return &r;
  for (const Placed& p : shown_)
    if (Overlap(rect, p.rect, margin)) return &p.rect;
  return nullptr;
}

void LabelLayout::Arrange(UiSystem& ui, const Camera* camera, float dt) {
  shown_.clear();
  interface_.clear();
  order_.clear();
  if (!enabled_) return;
  // Labels whose canvas is gone or switched off leave the layout, put back as they were.
  for (Label& l : labels_) l.seen = false;
  const Vec2 screen = Screen::Size();
  const auto& roots = ui.SortedRootCanvases();
  for (Canvas* c : roots)
    if (c->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay) GatherInterface(c->gameObject(), interface_);

  const Transform* eye = camera ? &camera->transform() : nullptr;
  const Vec3 right = eye ? eye->Right() : Vec3(1, 0, 0), up = eye ? eye->Up() : Vec3(0, 1, 0);
  const Vec3 forward = eye ? eye->Forward() : Vec3(0, 0, 1);
  const float tanHalf = camera ? std::tan(camera->FieldOfView() * 0.5f * math::kDegToRad) : 1;
  for (Canvas* c : roots) {
    if (c->RenderMode() != CanvasRenderMode::WorldSpace || !c->FacesCamera()) continue;
    Label& l = StateOf(*c);
    l.seen = true;
    if (l.interactive) continue;
    Transform& t = c->transform();
    // A move or scale that is not the layout's own is where the label now belongs.
    if (!l.moved || t.LocalPosition() != l.written) l.home = t.LocalPosition();
    if (!l.moved || t.LocalScale() != l.writtenScale) l.homeScale = t.LocalScale();
    if (l.moved) {
      t.SetLocalPosition(l.home);
      t.SetLocalScale(l.homeScale);
      l.moved = false;
    }
    if (!camera) {
      c->SetLabelAlpha(1);
      continue;
    }
    Vec3 rc[4];
    c->Rect().GetWorldCorners(rc);
    const Vec3 centre = (rc[0] + rc[2]) * 0.5f;
    const Vec3 axisX = glm::length(rc[3] - rc[0]) > 1e-6f ? glm::normalize(rc[3] - rc[0]) : t.Right();
    const Vec3 axisY = glm::length(rc[1] - rc[0]) > 1e-6f ? glm::normalize(rc[1] - rc[0]) : t.Up();
    const float depth = glm::dot(centre - eye->Position(), forward);
    const float perPixel = camera->Orthographic() ? 2 * camera->OrthographicSize() / screen.y
                                                  : 2 * tanHalf * std::max(depth, 1e-4f) / screen.y;
    // Drawn turned to face the camera about its centre: its graphics keep their offsets in its plane.
    UiRect extent;
    bool any = false;
    Gather(c->gameObject(), extent, any, [&](const Vec3& p) {
      const Vec3 d = p - centre;
      return Vec2(glm::dot(d, axisX), glm::dot(d, axisY)) / perPixel;
    });
    const Vec2 at = Vec2(camera->WorldToScreenPoint(centre));
    const UiRect onScreen{at + extent.min, extent.size};
    // Behind the camera, off the screen or with nothing drawn: no label this frame.
    if (!any || depth <= camera->NearClipPlane() || onScreen.Max().x <= 0 || onScreen.Max().y <= 0 ||
        onScreen.min.x >= screen.x || onScreen.min.y >= screen.y) {
      c->SetLabelAlpha(1);
      l.shown = true;
      continue;
    }
    order_.push_back(
        {c->LabelPriority(), depth, static_cast<std::size_t>(&l - labels_.data()), at, extent, perPixel});
  }
  for (std::size_t i = 0; i < labels_.size();) {
    if (labels_[i].seen) {
      ++i;
      continue;
    }
    Restore(labels_[i]);
    labels_[i] = labels_.back();
    labels_.pop_back();
    // The order refers to labels by index: one moved into a freed slot is renumbered.
    for (Order& o : order_)
      if (o.label == labels_.size()) o.label = i;
  }
  // An insertion sort: a few dozen labels, nearly in order from the frame before, and unlike
  // std::stable_sort it takes nothing from the heap.
  auto before = [](const Order& a, const Order& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.depth < b.depth;
  };
  for (std::size_t i = 1; i < order_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j)
      std::swap(order_[j], order_[j - 1]);

  for (const Order& o : order_) {
    Label& l = labels_[o.label];
    Canvas& c = *l.canvas;
    const float margin = l.shown ? 0 : kReturnMargin;
    bool found = false;
    UiRect rect;
    float scale = 1;
    // Where its data puts it, else where it was last frame (so it does not hop between two places that
    // both fit), else the nearest free place, at full size first.
    auto at = [&](float s, Vec2 shift) {
      UiRect r{o.centre + o.extent.min * s + shift, o.extent.size * s};
      if (r.size.x <= screen.x) r.min.x = std::clamp(r.min.x, 0.0f, screen.x - r.size.x);
      if (r.size.y <= screen.y) r.min.y = std::clamp(r.min.y, 0.0f, screen.y - r.size.y);
      return r;
    };
    for (const auto& [s, shift] : {std::pair{1.0f, Vec2(0)}, std::pair{l.scale, l.shift}}) {
      if (found) break;
      const UiRect r = at(s, shift);
      if (!Free(r, margin)) continue;
      found = true;
      rect = r;
      scale = s;
    }
    for (float s : kScales) {
      if (found) break;
      float best = std::numeric_limits<float>::max();
      const UiRect base = at(s, Vec2(0));
      for (const Vec2 dir : {Vec2(0, 1), Vec2(0, -1), Vec2(-1, 0), Vec2(1, 0)}) {
        const float limit = dir.x != 0 ? kMaxAside * base.size.x : kMaxLift * base.size.y;
        UiRect r = base;
        // Out of the way of what it meets, one obstacle after another, in one direction.
        for (int step = 0; step < 4; ++step) {
          const UiRect* hit = Blocker(r, margin);
          if (!hit) {
            const Vec2 moved = r.min - base.min;
            const float cost = std::abs(moved.y) + std::abs(moved.x) * kAsideCost;
            if (cost < best) {
              best = cost;
              rect = r;
              scale = s;
              found = true;
            }
            break;
          }
          const float by = dir.y > 0   ? hit->Max().y + margin - r.min.y
                           : dir.y < 0 ? r.Max().y - (hit->min.y - margin)
                           : dir.x > 0 ? hit->Max().x + margin - r.min.x
                                       : r.Max().x - (hit->min.x - margin);
          r.min += dir * (by + 0.5f);
          const Vec2 moved = r.min - base.min;
          if (std::abs(moved.x) > limit || std::abs(moved.y) > limit || r.min.x < 0 || r.min.y < 0 ||
              r.Max().x > screen.x || r.Max().y > screen.y)
            break;
        }
      }
    }
    if (!found) {
      l.shown = false;
      c.SetLabelAlpha(0);
      continue;
    }
    const float fade = l.shown ? std::min(1.0f, c.LabelAlpha() + dt / kFadeInSeconds) : dt / kFadeInSeconds;
    c.SetLabelAlpha(std::clamp(fade, 0.0f, 1.0f));
    l.shown = true;
    shown_.push_back({&c, rect});
    const Vec2 shift = rect.min - (o.centre + o.extent.min * scale);
    l.scale = scale;
    l.shift = shift;
    if (shift == Vec2(0) && scale == 1) continue;
    Transform& t = c.transform();
    // The shift is in the camera's plane at the label's depth, so it moves the picture by just that.
    t.SetPosition(t.Position() + (right * shift.x + up * shift.y) * o.perPixel);
    t.SetLocalScale(l.homeScale * scale);
    l.written = t.LocalPosition();
    l.writtenScale = t.LocalScale();
    l.moved = true;
  }
}

}  // namespace platform
