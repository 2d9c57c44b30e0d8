#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

Vec3 Light::TowardsLight() const { return -transform().Forward(); }

void Light::OnEnable() {
  if (auto* r = RenderSystem::Current()) r->Lights().Add(this);
}

void Light::OnDisable() {
  if (auto* r = RenderSystem::Current()) r->Lights().Remove(this);
}

}  // namespace platform
