#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

void MeshRenderer::SetSharedMaterial(platform::Material* material) {
  material_ = material;
  instance_.reset();
}

platform::Material* MeshRenderer::Material() {
  if (!instance_) {
    instance_ = std::make_unique<platform::Material>();
    if (const platform::Material* shared = material_.Get()) {
      instance_->CopyFrom(*shared);
      instance_->SetName(shared->Name() + " (Instance)");
    } else {
      instance_->SetName("Default (Instance)");
    }
  }
  return instance_.get();
}

void MeshRenderer::OnEnable() {
  engine().Rendering().Renderers().Add(this);
}

void MeshRenderer::OnDisable() {
  engine().Rendering().Renderers().Remove(this);
}

}  // namespace platform
