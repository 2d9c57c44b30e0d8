/*
 * Each frame moves the object to the pointer by way of the canvas's local space, then fires the
 * animator trigger on a press; without a canvas neither happens.
 */
#include "Base/Scripts/Systems/UI/CursorCPI.h"

#include <string>

#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSpace.h"

using platform::Input;
using platform::Vec2;
using platform::Vec3;

void CursorCPI::OnStart() { anim = GetComponent<platform::Animator>(); }

void CursorCPI::OnUpdate() {
  if (!myCanvas) return;
  Vec2 local(0);
  // If the conversion fails the cursor stays where it was, but a press still counts.
  if (platform::UiSpace::ScreenPointToLocalPoint(myCanvas->Rect(), Input::PointerPosition(), myCanvas->EventCamera(), local))
    transform().SetPosition(myCanvas->transform().TransformPoint(Vec3(local, 0)));
  if (Input::PointerDown() && anim) {
    static const std::string trigger = ACTIVE_TRIGGER;  // made once: the trigger call takes a string
    anim->SetTrigger(trigger);
  }
}
