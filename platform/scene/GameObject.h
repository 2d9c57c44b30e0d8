#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;
class ObjectHost;

/// A node of the scene hierarchy: a transform plus components. It owns its components and its
/// children; its scene owns it when it is a root. Create objects through the engine or by instantiating.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }
  /// The scene it belongs to; null for template prototypes.
  Scene* GetScene() const { return scene_; }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors, and in a live scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// In a scene that is live (not loading, not unloading), active or not.
  bool InLiveScene() const;
  /// Activation runs creation/enable hooks on the subtree at once; deactivation runs disable hooks and
  /// ends the routines of every component in the subtree.
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// Adds a component and, on an active object, runs its creation and enable hooks before returning.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), nullptr);
    return raw;
  }

  /// First component of type T (or derived) on this object, enabled or not.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// Searches this object, then its children depth first. Inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->Children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
  }
  /// Calls `fn(T&)` for each component GetComponentsInChildren would list, in its order.
  template <class T, class F>
  void ForEachComponentInChildren(F&& fn, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    for (Transform* child : transform_->Children()) child->gameObject().ForEachComponentInChildren<T>(fn, includeInactive);
  }
  /// Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->transform_->Parent() ? &o->transform_->Parent()->gameObject() : nullptr)
      if (includeInactive || o->activeInHierarchy_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Moves on whenever a component is added to the object or removed from it: a search of its
  /// components done at one version holds until the next.
  uint32_t ComponentsVersion() const { return componentsVersion_; }

  /// True between a deferred destroy request and the end of the frame.
  bool DestroyQueued() const { return destroyQueued_; }
  /// Template prototypes never run hooks; they are only copied.
  bool IsPrototype() const { return prototype_; }

 private:
  friend class Transform;
  friend class Component;
  friend class SceneManager;
  friend class BuildAccess;
  friend class EngineAccess;

  GameObject(ObjectHost& host, std::string name);
  /// Takes the component; with `runHooks`, creation and enable run when the object is active.
  Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type, bool runHooks = true);

  // Activation runs in two passes so every object of a subtree reads as active before any hook runs.
  void RefreshActive(bool parentActive);
  void SetFlags(bool parentActive);
  void ApplyActivation();
  void RunActivateHooks();
  void RunDeactivateHooks();
  void RunDestroyHooks();
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AdoptScene(Scene* scene);
  bool Dormant() const;
  /// Destroys at once: disable and destroy hooks on the subtree, then unlinks and deletes it (or,
  /// for a copy of a template that keeps spares, hands it to the host to keep).
  void DestroyNow();
  /// Leaves every lookup and takes a new identity, with its transform, out of any scene: a tree kept
  /// for reuse. Its components are the caller's to make anew.
  void Retire();
  void DestroyComponentNow(Component& component);
  void StopRoutines(Component& component);

  ObjectHost* host_;
  Engine* engine_;
  /// The template this root was copied from, while that template lives; null otherwise.
  const GameObject* origin_ = nullptr;
  ObjectId originId_;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  uint32_t componentsVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool hooksActive_ = false;  // the activation state the hooks have last been told
  bool destroying_ = false;
  bool prototype_ = false;
  bool destroyQueued_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace platform
