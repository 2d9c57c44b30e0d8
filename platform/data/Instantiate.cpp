#include "platform/data/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace platform {

GameObject* Cloner::Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation,
                         Scene* scene) {
  clones_.clear();
  GameObject* root = CopyTree(original);
  CopyFields(original);

  Transform& t = root->transform();
  t.localPosition_ = position ? *position : original.transform().LocalPosition();
  t.localRotation_ = rotation ? *rotation : original.transform().LocalRotation();
  t.localScale_ = original.transform().LocalScale();
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
    root->AdoptScene(parent->gameObject().GetScene());
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
  } else {
    scene->AddRoot(root);
    root->AdoptScene(scene);
  }
  t.MarkDirty();
  root->RefreshActive(!parent || parent->gameObject().ActiveInHierarchy());
  return root;
}

GameObject* Cloner::CopyDormant(const GameObject& original) {
  clones_.clear();
  GameObject* root = CopyTree(original);
  CopyFields(original);
  Transform& t = root->transform();
  t.localPosition_ = original.transform().LocalPosition();
  t.localRotation_ = original.transform().LocalRotation();
  t.localScale_ = original.transform().LocalScale();
  t.MarkDirty();
  return root;
}

GameObject* Cloner::CopyTree(const GameObject& original) {
  GameObject* copy = new GameObject(host_, original.Name());
  clones_[&original] = copy;
  clones_[original.transform_] = copy->transform_;
  copy->activeSelf_ = original.activeSelf_;
  copy->layer_ = original.layer_;
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& c = *original.components_[i];
    const TypeInfo* type = c.Type();
    if (!type) {
      Log::Warning("instantiate: a component of \"" + original.Name() + "\" is not registered and is not copied");
      continue;
    }
    auto made = type->create();
    auto* component = static_cast<Component*>(made.release());
    component->enabled_ = c.enabled_;
    copy->Attach(std::unique_ptr<Component>(component), type, false);
    clones_[&c] = component;
  }
  for (Transform* child : original.transform_->children_) {
    GameObject* childCopy = CopyTree(child->gameObject());
    Transform& ct = *childCopy->transform_;
    const Transform& ot = *child;
    ct.localPosition_ = ot.localPosition_;
    ct.localRotation_ = ot.localRotation_;
    ct.localScale_ = ot.localScale_;
    ct.parent_ = copy->transform_;
    copy->transform_->children_.push_back(&ct);
  }
  return copy;
}

void Cloner::CopyFields(const GameObject& original) {
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& c = *original.components_[i];
    auto it = clones_.find(&c);
    if (it == clones_.end()) continue;
    c.Type()->copy(c, *it->second, clones_);
  }
  for (Transform* child : original.transform_->children_) CopyFields(child->gameObject());
}

}  // namespace platform
