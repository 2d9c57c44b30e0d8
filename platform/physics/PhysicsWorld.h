#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/EngineSystem.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionObject;

namespace platform {

class Collider;
class Engine;
class Rigidbody;

/// The nearest hit of a ray or line cast. Transient: `collider` is valid until that collider leaves
/// the world; keep a Ref<Collider> to hold on to it.
struct RaycastHit {
  Vec3 point{0};
  /// Unit surface normal at the point, facing the ray's origin.
  Vec3 normal{0};
  /// World units from the cast's start to the point.
  float distance = 0;
  Collider* collider = nullptr;
};

/// The one physics world of an engine, over all loaded scenes (Bullet's discrete dynamics world).
/// Each fixed step: transforms that code moved are pushed into the world, the world steps by the
/// fixed delta time, dynamic bodies are written back to their transforms, then contacts are reported
/// (see ContactTracker for order and cadence). Main thread only; queries may run at any time
/// outside a step, also from contact callbacks.
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void FixedStep(float fixedDeltaTime) override;
  /// Room for every collider and body of the loaded scenes, switched on or not: in its own lists, in
  /// Bullet's pair cache and tree stacks, and spare blocks in Bullet's heap for the broadphase nodes
  /// and for the shapes, objects and proxies of colliders switched on later.
  void SceneWentLive(Scene& scene) override;
  void LayerChanged(GameObject& object, int previous) override;

  /// World units per second squared; (0, -9.81, 0) by default.
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);

  /// Nearest collider on a layer of `mask` along the ray, within `maxDistance` world units.
  /// A zero direction hits nothing. Rays starting inside a collider do not hit it.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    LayerMask mask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
  /// Changes whenever a collider joins or leaves the layers of `mask` (enabled, disabled, made,
  /// destroyed, moved to another layer): what casts on those layers can meet has changed.
  uint64_t LayersRevision(LayerMask mask) const;
  /// Nearest collider on a layer of `mask` on the segment from `start` to `end`.
  std::optional<RaycastHit> Linecast(const Vec3& start, const Vec3& end, LayerMask mask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore) const;

  std::size_t ColliderCount() const { return colliders_.size(); }
  /// Contact pairs that currently touch (trigger overlaps and solid contacts).
  std::size_t ContactCount() const { return contacts_.PairCount(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;
  struct RayWalk;

  // Membership, called by the components' enable and disable hooks and setters.
  void AddCollider(Collider& collider);
  /// `report` false only from a destructor, where the collider can no longer be named.
  void RemoveCollider(Collider& collider, bool report);
  /// Rebuilds a collider's shape and placement; `keepContacts` false ends its contacts first.
  void RebuildCollider(Collider& collider, bool keepContacts);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  /// Re-applies mass, gravity, drag, kinematic flag, detection mode and constraints.
  void ConfigureBody(Rigidbody& body);

  // A collider's Bullet side: its own collision object or a child of its body's compound shape.
  Rigidbody* FindBody(const Collider& collider) const;
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void PlaceStandalone(Collider& collider);
  void UpdateMass(Rigidbody& body);
  /// Gives the body its single collider's shape, or the compound of several.
  void ChooseShape(Rigidbody& body);
  void RefreshBody(Rigidbody& body);
  /// Wakes a sleeping body; anything that may move it (a velocity, a force, a move, a new shape) does.
  void Wake(Rigidbody& body);
  /// Wakes the sleeping bodies whose bounds meet those of a solid collider that is about to change.
  void WakeBodiesTouching(const btCollisionObject& object);

  /// Grows Bullet's pair cache to hold `pairs` pairs.
  void ReservePairs(int pairs);
  /// Places what code moved; true when anything was.
  bool PushTransforms();
  /// No body awake: Bullet's step would move nothing.
  bool AllAsleep() const;
  void PullTransforms();
  /// Stops a fast continuous-mode body where its swept sphere first met a solid collider.
  void SweepBack(Rigidbody& body);
  void CollectContacts();
  /// Overlap of a pair with a trigger, tested here in closed form instead of by Bullet's general
  /// algorithms; false for pairs without a trigger, which Bullet handles.
  bool TriggerPair(const btCollisionObject* a, const btCollisionObject* b);

  static Collider* ColliderOf(const btCollisionObject* object, int part);

  Engine& engine_;
  std::unique_ptr<Bullet> bt_;
  Vec3 gravity_{0, -9.81f, 0};
  float fixedDeltaTime_ = 0.02f;
  std::vector<Collider*> colliders_;  // in the world, in order of entry
  /// The same by their object's layer: a query masked to layers that few colliders use (walls for a
  /// camera's sight lines) tests those directly instead of walking the whole broadphase.
  std::array<std::vector<Collider*>, 32> byLayer_;
  /// Bumped whenever a collider joins or leaves a layer.
  std::array<uint32_t, 32> layerRevision_{};
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> scratch_;
  ContactTracker contacts_;
  uint32_t nextSerial_ = 1;
  /// Something other than the bodies' own motion may have changed what touches what since the last
  /// step: a collider or body came, went or changed, code moved one, the gravity changed.
  bool changed_ = true;
};

}  // namespace platform
