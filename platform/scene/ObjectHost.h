#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/scene/Component.h"

namespace platform {

class Engine;
class GameObject;
struct TypeInfo;

/// What the object model asks of the engine that runs it: the per-frame lists, routines, delayed
/// calls and the type registry. The engine implements it; keeping it abstract lets scene/ sit below
/// the engine's folder. Objects are made for one host and keep it for life.
class ObjectHost {
 public:
  /// The engine that game code reaches through `engine()`.
  Engine& HostEngine() const { return engine_; }
  /// Scene objects alive (template prototypes included).
  std::size_t ObjectCount() const { return objectCount_; }

  /// A component went live: it joins the lists of the per-frame hooks in `phases` (bit
  /// `1 << FramePhase`) and, until it has started, the queue of start hooks.
  virtual void ComponentEnabled(Component& component, uint8_t phases) = 0;
  /// A component was attached to an object (any object: in a scene, loading or a prototype).
  virtual void ComponentAdded(Component& component) = 0;
  /// A component is about to be deleted.
  virtual void ComponentRemoved(Component& component) = 0;
  /// It stopped being live: it leaves every per-frame list.
  virtual void ComponentDisabled(Component& component) = 0;
  /// It turned out not to override the hook of `phase`: it leaves that list.
  virtual void PhaseDropped(Component& component, FramePhase phase) = 0;
  /// Its object went inactive, or it is being destroyed: its routines end.
  virtual void StopRoutines(Component& component) = 0;
  /// It is being destroyed: the delayed calls it owns are dropped.
  virtual void CancelDelayedCalls(const Object& owner) = 0;
  /// The registered type of a component made in code, or null.
  virtual const TypeInfo* TypeOf(const Component& component) const = 0;
  /// A template prototype (an object of no scene) was destroyed.
  virtual void PrototypeDestroyed(GameObject& prototype) = 0;
  /// A live object's layer changed from `previous` (queries keep colliders by layer).
  virtual void LayerChanged(GameObject& object, int previous) = 0;
  /// A copy of a template, destroyed whole (its hooks have run, it is out of its scene): true when
  /// the host keeps the tree for the template's next copy instead of it being deleted.
  virtual bool KeepForReuse(GameObject& root) = 0;

 protected:
  explicit ObjectHost(Engine& engine) : engine_(engine) {}
  ~ObjectHost() = default;
  ObjectHost(const ObjectHost&) = delete;
  ObjectHost& operator=(const ObjectHost&) = delete;

 private:
  friend class GameObject;  // counts objects as they are made and deleted
  friend class BuildAccess;  // and as kept trees come back
  Engine& engine_;
  std::size_t objectCount_ = 0;
};

}  // namespace platform
