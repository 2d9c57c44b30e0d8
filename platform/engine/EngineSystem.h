#pragma once

namespace platform {

class Engine;
class GameObject;
class Scene;

/// A service that the engine steps at fixed points of its frame (physics, input, tweens, drawing).
/// Each hook is called once per frame or per fixed step, in the order the systems were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Phase 1, after the fixed-update hooks of one fixed step: step the simulation and report contacts.
  virtual void FixedStep(float fixedDeltaTime) {}
  /// Phase 2: sample this frame's input.
  virtual void SampleInput() {}
  /// Phase 4, after routines and delayed calls: advance animations such as tweens.
  virtual void Animate(float deltaTime) {}
  /// Phase 5, after late updates.
  virtual void Render() {}
  /// Phase 6, after deferred destroys.
  virtual void EndFrame() {}
  /// A scene has gone live (its objects created, its pools warm): make room for what its play needs,
  /// counting what is switched off too, so that play grows nothing.
  virtual void SceneWentLive(Scene& scene) {}
  /// A live object's layer changed from `previous`.
  virtual void LayerChanged(GameObject& object, int previous) {}
};

}  // namespace platform
