/*
 * Keeps the clock of a particle effect and turns it into a single report that the effect has
 * finished. Play and Stop set the state, Advance moves it on and returns true once per finish, and
 * the render system then calls ApplyStopAction. Enabling and disabling join and leave the registry
 * it walks.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void ParticleSystem::Play() {
  if (emitting_) return;
  alive_ = emitting_ = true;
  finishedPending_ = false;
  time_ = 0;
  tailLeft_ = 0;
}

void ParticleSystem::Stop() {
  if (!emitting_) return;
  emitting_ = false;
  tailLeft_ = startLifetime_;
}

void ParticleSystem::StopAndClear() {
  if (!alive_) return;
  alive_ = emitting_ = false;
  // Left for the next Advance to report, so the stop action is not applied inside this call. A
  // Play before then withdraws it.
  finishedPending_ = true;
}

bool ParticleSystem::Advance(float dt) {
  if (finishedPending_) {
    finishedPending_ = false;
    return true;
  }
  if (!alive_) return false;
  time_ += dt;
  float tail = dt;
  if (emitting_) {
    if (loop_ || time_ < duration_) return false;
    emitting_ = false;
    tailLeft_ = startLifetime_;
    // With duration 5 and lifetime 5, a step from 4.9 to 5.1 charges 0.1 to the tail and leaves
    // 4.9.
    tail = time_ - duration_;  // only the part of this step after emission ended
  }
  tailLeft_ -= tail;
  if (tailLeft_ > 0) return false;
  alive_ = false;
  return true;
}

void ParticleSystem::ApplyStopAction() {
  switch (stopAction_) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: engine().Destroy(gameObject()); break;
  }
}

void ParticleSystem::OnEnable() {
  engine().Rendering().Particles().Add(this);
  if (playOnAwake_) Play();
}

void ParticleSystem::OnDisable() {
  engine().Rendering().Particles().Remove(this);
  // Switched off, not finished: no stop action.
  alive_ = emitting_ = finishedPending_ = false;
}

}  // namespace platform
