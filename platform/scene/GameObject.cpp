/*
 * Runs the lifecycle of an object and its components: attaching, activation, destruction and
 * retiring for reuse. Activation goes parent first in two passes: SetFlags settles
 * activeInHierarchy_ over the subtree, then ApplyActivation runs hooks where it differs from
 * hooksActive_. DestroyNow uses the same passes to switch everything off, then runs destroy hooks,
 * unlinks the root and deletes it or leaves it to the host. Hooks can call back into these
 * methods, so state is stored before a hook runs and checked again after it.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/ObjectHost.h"
#include "platform/scene/Scene.h"

namespace platform {

// The transform is added without Attach, so it is the first component. With no scene yet the
// object is dormant.
GameObject::GameObject(ObjectHost& host, std::string name) : host_(&host), engine_(&host.HostEngine()) {
  name_ = std::move(name);
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
  host.ComponentAdded(*transform_);
  ++host.objectCount_;
}

GameObject::~GameObject() {
  // Must happen in the body: components_ itself is freed only after it.
  for (const auto& c : components_) host_->ComponentRemoved(*c);
  // Children are owned: delete them first, leaf to root.
  for (Transform* child : transform_->children_) {
    child->parent_ = nullptr;
    delete &child->gameObject();
  }
  transform_->children_.clear();
  --host_->objectCount_;
}

bool GameObject::Dormant() const { return prototype_ || !scene_ || !scene_->live_; }

bool GameObject::InLiveScene() const { return scene_ && scene_->live_ && !prototype_; }

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, bool runHooks) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->type_ = type ? type : host_->TypeOf(*c);
  components_.push_back(std::move(component));
  ++componentsVersion_;
  host_->ComponentAdded(*c);
  // OnCreate may deactivate the object or switch the component off and on again. Since created_ is
  // already set, SetEnabled can then make it live itself, and the live_ test prevents a second
  // OnEnable.
  if (runHooks && hooksActive_ && c->IsBehaviour()) {
    c->created_ = true;
    c->OnCreate();
    if (hooksActive_ && c->enabled_ && !c->live_) EnableComponent(*c);
  }
  return c;
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  const int previous = layer_;
  layer_ = layer;
  if (hooksActive_) host_->LayerChanged(*this, previous);
}

// A root counts as having an active parent. Under an inactive parent only activeSelf_ changes and
// no hook runs.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(!transform_->parent_ || transform_->parent_->gameObject().activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
  SetFlags(parentActive);
  ApplyActivation();
}

void GameObject::SetFlags(bool parentActive) {
  // destroying_ keeps a hook's SetActive(true) from reviving an object being torn down; its
  // children stay off through the parent's false.
  activeInHierarchy_ = activeSelf_ && parentActive && !Dormant() && !destroying_;
  for (Transform* child : transform_->children_) child->gameObject().SetFlags(activeInHierarchy_);
}

void GameObject::ApplyActivation() {
  if (activeInHierarchy_ != hooksActive_) {
    // Stored before the hooks so that a nested SetActive compares with the new state. If OnEnable
    // switches the object off, the inner call runs the disable hooks and the outer activation loop
    // stops.
    hooksActive_ = activeInHierarchy_;
    if (hooksActive_)
      RunActivateHooks();
    else
      RunDeactivateHooks();
  }
  // Hooks may add or remove children: index and re-check the size every step.
  for (std::size_t i = 0; i < transform_->children_.size(); ++i) transform_->children_[i]->gameObject().ApplyActivation();
}

void GameObject::RunActivateHooks() {
  for (std::size_t i = 0; i < components_.size() && hooksActive_; ++i) {
    Component& c = *components_[i];
    if (!c.IsBehaviour()) continue;
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
      // OnCreate may have removed this component, so only its address is compared before it is
      // used again.
      if (!hooksActive_ || i >= components_.size() || components_[i].get() != &c) continue;
    }
    if (c.enabled_ && !c.live_) EnableComponent(c);
  }
}

void GameObject::RunDeactivateHooks() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.live_) DisableComponent(c);
    // A component's routines end with its object's activity, even if it was disabled itself.
    if (i < components_.size() && components_[i].get() == &c) StopRoutines(c);
  }
}

void GameObject::RunDestroyHooks() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    StopRoutines(c);
    host_->CancelDelayedCalls(c);
    if (c.created_ && !c.destroyHookRan_) {
      // Set before the call so OnDestroy runs at most once, and only for a component that had
      // OnCreate.
      c.destroyHookRan_ = true;
      c.OnDestroy();
    }
  }
  host_->CancelDelayedCalls(*this);
  for (std::size_t i = 0; i < transform_->children_.size(); ++i) transform_->children_[i]->gameObject().RunDestroyHooks();
}

void GameObject::EnableComponent(Component& c) {
  // Set first, so SetEnabled(false) inside OnEnable finds a live component and disables it.
  c.live_ = true;
  // Keeps one bit per phase not dropped: with three phases and unlisted_ 0b010, the result is
  // 0b101.
  host_->ComponentEnabled(c, static_cast<uint8_t>(~c.unlisted_ & ((1u << kFramePhaseCount) - 1)));
  c.OnEnable();
}

void GameObject::DisableComponent(Component& c) {
  c.live_ = false;
  host_->ComponentDisabled(c);
  c.OnDisable();
}

void GameObject::StopRoutines(Component& c) {
  if (c.routineHead_ != UINT32_MAX) host_->StopRoutines(c);  // most components own none
}

void GameObject::DestroyNow() {
  if (destroying_) return;
  destroying_ = true;
  SetFlags(false);
  ApplyActivation();
  RunDestroyHooks();
  // Unlinking waits until the hooks have run, so they still see the parent. It must precede the
  // delete, because the destructor does not take the object out of its parent or scene.
  if (Transform* parent = transform_->parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), transform_));
    parent->MarkDirty();
  } else if (scene_) {
    scene_->RemoveRoot(this);
  } else {
    host_->PrototypeDestroyed(*this);
  }
  if (origin_ && ObjectTable::IsAlive(originId_) && host_->KeepForReuse(*this)) return;
  delete this;
}

// Does the destructor's bookkeeping without freeing anything. Clearing destroying_ is essential:
// left true, SetFlags would hold the object inactive in its next use.
void GameObject::Retire() {
  for (const auto& c : components_) host_->ComponentRemoved(*c);
  --host_->objectCount_;
  RenewId();
  transform_->RenewId();
  transform_->worldVersion_ = UINT32_MAX;
  scene_ = nullptr;
  origin_ = nullptr;
  originId_ = {};
  activeInHierarchy_ = hooksActive_ = destroying_ = destroyQueued_ = false;
  for (Transform* child : transform_->children_) child->gameObject().Retire();
}

void GameObject::DestroyComponentNow(Component& c) {
  if (c.live_) DisableComponent(c);
  StopRoutines(c);
  host_->CancelDelayedCalls(c);
  if (c.created_ && !c.destroyHookRan_) {
    c.destroyHookRan_ = true;
    c.OnDestroy();
  }
  // Searched only now because the hooks may have changed the list. The host is told before erase,
  // which deletes the component.
  auto it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != components_.end()) {
    host_->ComponentRemoved(c);
    components_.erase(it);
    ++componentsVersion_;
  }
}

void GameObject::AdoptScene(Scene* scene) {
  scene_ = scene;
  for (Transform* child : transform_->children_) child->gameObject().AdoptScene(scene);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!IsBehaviour()) return;
  GameObject& go = *gameObject_;
  // A component not yet created only records the wish; RunActivateHooks reads enabled_ after
  // creating it.
  if (enabled && go.hooksActive_ && created_ && !live_)
    go.EnableComponent(*this);
  else if (!enabled && live_)
    go.DisableComponent(*this);
}

void Component::Unlist(FramePhase phase) {
  // The bit outlasts the current listing, so later enables skip the phase too.
  unlisted_ |= static_cast<uint8_t>(1u << static_cast<int>(phase));
  gameObject_->host_->PhaseDropped(*this, phase);
}

}  // namespace platform
