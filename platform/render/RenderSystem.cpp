#include "platform/render/RenderSystem.h"

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SwingMotion.h"

namespace platform {

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : cameras_.Items())
    if (c->IsMain()) return c;
  return cameras_.Items().empty() ? nullptr : cameras_.Items().front();
}

void RenderSystem::SceneWentLive(Scene&) {
  const Engine& e = Engine::Current();
  cameras_.Reserve(static_cast<std::size_t>(e.CountObjectsOfType<Camera>(true)));
  renderers_.Reserve(static_cast<std::size_t>(e.CountObjectsOfType<MeshRenderer>(true)));
  particles_.Reserve(static_cast<std::size_t>(e.CountObjectsOfType<ParticleSystem>(true)));
  animators_.Reserve(static_cast<std::size_t>(e.CountObjectsOfType<Animator>(true)));
  lights_.Reserve(static_cast<std::size_t>(e.CountObjectsOfType<Light>(true)));
  swings_.Reserve(static_cast<std::size_t>(e.CountObjectsOfType<SwingMotion>(true)));
  finished_.reserve(particles_.Items().capacity());
  // As many spare instances as the loaded renderers have made, shaped like them: a copy of an object
  // made while the original still stands (the next helicopter as the sold one flies off) finds its
  // parts' instances ready.
  std::vector<MeshRenderer*> renderers;
  e.FindObjectsOfType(renderers, true);
  std::size_t made = 0;
  for (const MeshRenderer* r : renderers)
    if (r->HasMaterialInstance() && made++ >= spareInstances_.size() && spareInstances_.size() < kKeptInstances) {
      auto spare = std::make_unique<Material>();
      spare->BecomeInstanceOf(r->SharedMaterial());
      GiveBack(std::move(spare));
    }
}

std::unique_ptr<Material> RenderSystem::NewMaterialInstance(const Material* shared) {
  std::unique_ptr<Material> instance;
  if (spareInstances_.empty()) {
    instance = std::make_unique<Material>();
  } else {
    instance = std::move(spareInstances_.back());
    spareInstances_.pop_back();
  }
  instance->BecomeInstanceOf(shared);
  return instance;
}

void RenderSystem::GiveBack(std::unique_ptr<Material> instance) {
  if (!instance || spareInstances_.size() >= kKeptInstances) return;
  instance->BecomeInstanceOf(nullptr);  // the renderer's instance is gone: references to it read as empty
  if (spareInstances_.capacity() == 0) spareInstances_.reserve(kKeptInstances);
  spareInstances_.push_back(std::move(instance));
}

void RenderSystem::Animate(float deltaTime) {
  for (Animator* a : animators_.Items()) a->Evaluate(deltaTime);
  for (SwingMotion* s : swings_.Items()) s->Evaluate(deltaTime);

  // Stop actions deactivate or destroy objects, which changes the registry: apply them after the walk.
  finished_.clear();
  // Room for all of them to finish at once, made when systems register (a scene loading, an area
  // opening), not the first time many finish together.
  finished_.reserve(particles_.Items().size());
  for (ParticleSystem* p : particles_.Items())
    if (p->Advance(deltaTime)) finished_.emplace_back(p);
  for (const auto& p : finished_)
    if (p) p->ApplyStopAction();
}

}  // namespace platform
