#include "helicopter_factory/Helicopter/VehiclePart.h"

#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void VehiclePart::OnCreate() {
  OnFilled.Reserve(2);  // its own two handlers, added at every enable
  renderer = GetComponent<platform::MeshRenderer>();
  // The part's own copy, made now rather than at its first fill.
  if (platform::MeshRenderer* r = renderer.Get()) r->Material();
}

void VehiclePart::OnEnable() {
  OnFilled.Add(this, &VehiclePart::Filled);
  OnFilled.Add(this, &VehiclePart::DisableWireFrame);
}

void VehiclePart::OnDisable() {
  OnFilled.Remove(this, &VehiclePart::Filled);
  OnFilled.Remove(this, &VehiclePart::DisableWireFrame);
}

float VehiclePart::DissolveOffset() const {
  const platform::MeshRenderer* r = renderer.Get();
  const platform::Material* m = r ? r->RenderedMaterial() : nullptr;
  return m ? m->GetVector(DISSOLVE_PROPERTY).y : 0.0f;
}

void VehiclePart::FillPart(Vantelo::Pickables::BoxTypes colour) {
  if (colour != boxTypes) return;
  platform::MeshRenderer* r = renderer.Get();
  platform::Material* material = r ? r->Material() : nullptr;
  const float start = material ? material->GetVector(DISSOLVE_PROPERTY).y : 0.0f;
  if (platform::ParticleSystem* particles = particleToPlay.Get()) particles->Play();
  if (material) {
    // Ends with the renderer, which owns the material instance the setter writes.
    platform::Tween::FloatFromTo(start, start + amount, FILL_SECONDS, [material](float value) {
      material->SetVector(DISSOLVE_PROPERTY, {0, value, 0, 0});
    }).SetTarget(*r);
  }
  // Judged on the offset before this step: the box that finds the part full marks it filled.
  if (start >= maxAmount) OnFilled.Invoke();
}

void VehiclePart::DisableWireFrame() {
  if (platform::GameObject* wire = wireFramePart.Get()) wire->SetActive(false);
}
