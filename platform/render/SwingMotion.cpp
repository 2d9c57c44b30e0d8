/*
 * Turns an animator's parameter into a swinging pose, written to the transform by Evaluate. The
 * first run stores the rest pose, and poses are built from that rather than from the last one, so
 * errors don't pile up. The parameter drives the speed directly and the size of the swing through
 * an eased weight.
 */
#include "platform/render/SwingMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

namespace {
constexpr float kEaseSeconds = 0.2f;
}

void SwingMotion::OnEnable() {
  engine().Rendering().Swings().Add(this);
}

void SwingMotion::OnDisable() {
  engine().Rendering().Swings().Remove(this);
}

float SwingMotion::ParameterValue() {
  const Animator& animator = *animator_;
  // A failed lookup leaves the index negative, so the name is searched again on the next call.
  if (parameterIndex_ < 0 || indexedAnimator_ != animator.Id() || indexedParameter_ != parameter) {
    parameterIndex_ = animator.ParameterIndex(parameter);
    if (parameterIndex_ < 0) return 0;
    indexedAnimator_ = animator.Id();
    indexedParameter_ = parameter;
  }
  return animator.NumericValueAt(parameterIndex_);
}

void SwingMotion::Evaluate(float deltaTime) {
  Transform& t = transform();
  if (!rested_) {
    rested_ = true;
    restPosition_ = t.LocalPosition();
    restRotation_ = t.LocalRotation();
  }
  if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>(true);
  const float p = animator_ ? std::max(ParameterValue(), 0.0f) : 0.0f;
  // Kept so that the step on which the weight reaches 0 still writes the rest pose; only the steps
  // after it return early.
  const float before = weight_;
  weight_ = math::MoveTowards(weight_, std::min(p, 1.0f), deltaTime / kEaseSeconds);
  // Standing still in its rest pose: nothing to write, so the transform's version holds still.
  if (weight_ == 0 && before == 0) return;
  cycle_ += frequency * p * deltaTime;
  cycle_ -= std::floor(cycle_);  // keeps the float precise over a long run
  const float wave = std::sin(2 * math::kPi * (cycle_ + phase));
  const float len = glm::length(axis);
  const Quat swing = len > 0 ? glm::angleAxis(amplitude * weight_ * wave * math::kDegToRad, axis / len) : Quat(1, 0, 0, 0);
  t.SetLocalRotation(restRotation_ * swing);
  // The absolute value lifts the object on both halves of the swing, twice per cycle.
  t.SetLocalPosition(restPosition_ + Vec3(0, bob * weight_ * std::abs(wave), 0));
}

}  // namespace platform
