/*
 * Spins its object by a step scaled to the frame time, so the rate ignores the frame rate.
 */
#include "Base/Scripts/Systems/Motions/ConstantRotator.h"

#include "platform/engine/Time.h"
#include "platform/scene/GameObject.h"

void ConstantRotator::OnUpdate() {
  const platform::Quat turn = glm::angleAxis(glm::radians(Speed * platform::Time::DeltaTime()), platform::Vec3(1, 0, 0));
  transform().SetLocalRotation(transform().LocalRotation() * turn);
}
