#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/EngineSystem.h"
#include "platform/render/ComponentRegistry.h"
#include "platform/render/Material.h"

namespace platform {

class Animator;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class SwingMotion;

/// The headless rendering model: knows the live cameras, lights, renderers, particle systems and animators,
/// advances particles and animators in the animation phase (4), and is what a window backend draws.
class RenderSystem final : public EngineSystem {
 public:
  /// The first enabled camera marked main, else the first enabled camera, else null.
  Camera* MainCamera() const;

  ComponentRegistry<Camera>& Cameras() { return cameras_; }
  ComponentRegistry<MeshRenderer>& Renderers() { return renderers_; }
  ComponentRegistry<ParticleSystem>& Particles() { return particles_; }
  ComponentRegistry<Animator>& Animators() { return animators_; }
  ComponentRegistry<Light>& Lights() { return lights_; }
  ComponentRegistry<SwingMotion>& Swings() { return swings_; }
  /// Whether a window draws the frames. Work done only for what is seen (walls turned see-through)
  /// is skipped without one: headless, nothing is drawn.
  bool Drawing() const { return drawing_; }
  /// Said by the window backend when it attaches.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  /// The first enabled light, or null.
  Light* MainLight() const { return lights_.Items().empty() ? nullptr : lights_.Items().front(); }

  /// Animators consume their triggers, swing motions follow their parameters, then particle systems
  /// advance; stop actions of systems that finished are applied after the walk.
  void Animate(float deltaTime) override;
  /// Room in every list for all such components of the loaded scenes, switched off ones too.
  void SceneWentLive(Scene& scene) override;

  /// A renderer's own material, a copy of `shared` (MeshRenderer::Material): one given back earlier
  /// when there is one, so renderers that come and go with materials of their own (a helicopter's
  /// parts) take nothing from the heap for them.
  std::unique_ptr<Material> NewMaterialInstance(const Material* shared);
  /// A renderer's own material it no longer needs, kept for the next (up to kKeptInstances).
  void GiveBack(std::unique_ptr<Material> instance);
  static constexpr std::size_t kKeptInstances = 256;

 private:
  std::vector<std::unique_ptr<Material>> spareInstances_;

  ComponentRegistry<Camera> cameras_;
  ComponentRegistry<MeshRenderer> renderers_;
  ComponentRegistry<ParticleSystem> particles_;
  ComponentRegistry<Animator> animators_;
  ComponentRegistry<Light> lights_;
  ComponentRegistry<SwingMotion> swings_;
  std::vector<Ref<ParticleSystem>> finished_;
  bool drawing_ = false;
};

}  // namespace platform
