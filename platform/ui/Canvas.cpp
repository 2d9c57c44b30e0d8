/*
 * Lists enabled canvases with the UI system and fits a root overlay canvas to the screen. Enabling
 * a canvas and changing its render mode both end in FitToScreen, which leaves world-space and
 * nested canvases untouched. Size and scale are worked out together, so their product stays the
 * screen's size.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Canvas::OnCreate() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
  engine().Ui().Canvases().Add(this);
  FitToScreen();
}

void Canvas::OnDisable() {
  engine().Ui().Canvases().Remove(this);
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
  renderMode_ = mode;
  FitToScreen();
}

bool Canvas::IsRoot() const {
  for (Transform* t = transform().Parent(); t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
  return true;
}

Camera* Canvas::EventCamera() const {
  if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = worldCamera_.Get()) return c;
  return Camera::Main();
}

RectTransform& Canvas::Rect() const {
  // Null until the first call, which fills the mutable cache for later ones.
  if (RectTransform* rect = rect_.Get()) return *rect;
  RectTransform& rect = RectTransform::Of(gameObject());
  rect_ = &rect;
  return rect;
}

float Canvas::ScaleFactor() const { return scaleWithScreen_ ? Screen::UiScale() : 1.0f; }

void Canvas::FitToScreen() {
  if (renderMode_ != CanvasRenderMode::ScreenSpaceOverlay || !IsRoot()) return;
  const Vec2 screen = Screen::Size();
  const float scale = ScaleFactor();
  RectTransform& rect = Rect();
  // With the pivot in the middle, the position set below is the rectangle's centre.
  rect.SetPivot({0.5f, 0.5f});
  // A 1920x1080 screen at scale 2 gives 960x540, which the local scale brings back to full size.
  const Vec2 size = screen / scale;
  if (rect.Size() != size) rect.SetSize(size);
  Transform& t = transform();
  const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
  // Only write what differs, so the transform's version moves only on a real change.
  if (t.Position() != centre) t.SetPosition(centre);
  if (t.Rotation() != Quat(1, 0, 0, 0)) t.SetRotation(Quat(1, 0, 0, 0));
  if (t.LocalScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
}

}  // namespace platform
