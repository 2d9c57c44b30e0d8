/*
 * Publishes the icon in a shared slot while it is enabled, and replays one prebuilt scale punch on
 * request.
 */
#include "Vantelo/ResourceUI.h"

#include "Vantelo/RuntimeResourceUIVariable.h"
#include "platform/tween/Tween.h"

namespace Vantelo {

void ResourceUI::OnCreate() {
  platform::Image* image = ResourceImageScalable.Get();
  if (!image) return;
  _tween = platform::Tween::PunchScale(image->transform(), platform::Vec3(0.7f), 0.3f, 10, 0)
               .SetAutoKill(false)
               .Pause();
}

void ResourceUI::OnEnable() {
  if (RuntimeResourceUIVariable* slot = _runtimeResourceUIVariable.Get()) slot->SetRuntimeValue(this);
}

void ResourceUI::OnDisable() {
  // Only our own registration: another icon that took the slot since stays registered.
  RuntimeResourceUIVariable* slot = _runtimeResourceUIVariable.Get();
  if (slot && slot->RuntimeValue() == this) slot->SetRuntimeValue(nullptr);
}

void ResourceUI::OnDestroy() {
  // With auto-kill off the tween does not end itself on completion, so it has to be killed along
  // with the icon.
  _tween.Kill();
}

void ResourceUI::PlayResourceImageEffect() {
  _tween.Restart();
}

}  // namespace Vantelo
