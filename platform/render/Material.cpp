/*
 * Looks up a material's named vectors by walking a list from front to back, and refills a material
 * in place so that one object can serve several renderers in turn.
 */
#include "platform/render/Material.h"

namespace platform {

const MaterialVector* Material::Find(std::string_view name) const {
  for (const auto& p : vectors_)
    if (p.name == name) return &p;
  return nullptr;
}

Vec4 Material::GetVector(std::string_view name) const {
  const MaterialVector* p = Find(name);
  return p ? p->value : Vec4(0);
}

void Material::SetVector(std::string_view name, const Vec4& value) {
  if (auto* p = const_cast<MaterialVector*>(Find(name))) {
    p->value = value;
    return;
  }
  vectors_.push_back({std::string(name), value});
}

void Material::BecomeInstanceOf(const Material* shared) {
  RenewId();
  if (shared) {
    CopyFrom(*shared);
    name_.assign(shared->Name());
  } else {
    // This storage may hold an earlier instance's values, so each field CopyFrom would overwrite
    // is reset here; a new field has to be added in both places.
    shader_.clear();
    color_ = Vec4(1);
    transparent_ = false;
    vectors_.clear();
    texture_.clear();
    tiling_ = Vec2(1);
    name_.assign("Default");
  }
  name_.append(" (Instance)");
}

void Material::CopyFrom(const Material& other) {
  shader_ = other.shader_;
  color_ = other.color_;
  transparent_ = other.transparent_;
  vectors_ = other.vectors_;
  texture_ = other.texture_;
  tiling_ = other.tiling_;
}

}  // namespace platform
