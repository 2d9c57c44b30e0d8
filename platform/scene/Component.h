#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct TypeInfo;

/// The per-frame callbacks the engine keeps lists for.
enum class FramePhase : uint8_t { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr int kFramePhaseCount = 3;

/// Base of every behaviour on a scene object. The engine calls the virtual hooks at fixed moments
/// (see docs/architecture.md); a component overrides only those it needs: one that does not override a
/// per-frame hook drops out of that hook's list after its first call.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  /// The registered type, or null for types that were never registered (code-only components).
  const TypeInfo* Type() const { return type_; }

  bool Enabled() const { return enabled_; }
  /// Enabling runs OnEnable (and later OnStart) when the object is active; disabling runs OnDisable.
  void SetEnabled(bool enabled);
  /// Enabled, created and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return live_; }
  bool HasStarted() const { return started_; }
  /// Whether the engine calls this per-frame hook on it now (it is live and overrides the hook, or
  /// has not yet been called once to find out).
  bool InFrameList(FramePhase phase) const { return listSlot_[static_cast<int>(phase)] != -1; }

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks. Creation and enable run at once when a component is created on an active object
  // (also inside an instantiate); start runs before the component's first frame update.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { Unlist(FramePhase::Update); }
  virtual void OnFixedUpdate() { Unlist(FramePhase::FixedUpdate); }
  virtual void OnLateUpdate() { Unlist(FramePhase::LateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// The application was paused (true) or resumed (false).
  virtual void OnPause(bool paused) {}
  virtual void OnQuit() {}

  // Physics reports, with the other object's collider: valid only during the call.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}

  /// Whether this component takes part in the enable/disable lifecycle (the transform does not).
  virtual bool IsBehaviour() const { return true; }

 private:
  friend class GameObject;
  friend class BuildAccess;
  friend class EngineAccess;
  friend class ComponentIndex;    // its place in the lookup by type

  static constexpr uint32_t kNotIndexed = UINT32_MAX;

  void Unlist(FramePhase phase);

  // The flags first, so the update walk finds `started_` near the object's start, beside its vtable.
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyQueued_ = false;
  bool destroyHookRan_ = false;
  uint8_t unlisted_ = 0;  // phases this type does not override, learnt at the first call
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  int32_t listSlot_[kFramePhaseCount] = {-1, -1, -1};
  uint32_t routineHead_ = UINT32_MAX;  // intrusive list of owned routines, see RoutineScheduler
  uint32_t indexBucket_ = kNotIndexed;  // see ComponentIndex
  uint32_t indexSlot_ = 0;
};

}  // namespace platform
