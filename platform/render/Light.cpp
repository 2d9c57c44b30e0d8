/*
 * Lists the light with the render system while it is enabled, and derives the direction towards it
 * from its transform.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

Vec3 Light::TowardsLight() const { return -transform().Forward(); }

void Light::OnEnable() {
  engine().Rendering().Lights().Add(this);
}

void Light::OnDisable() {
  engine().Rendering().Lights().Remove(this);
}

}  // namespace platform
