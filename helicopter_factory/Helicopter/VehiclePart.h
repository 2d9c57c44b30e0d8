#pragma once

#include "Vantelo/Pickables/BoxTypes.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/events/ListenerList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

/// A fillable part of the helicopter. Its material instance's "_DissolveOffest" (y) says how much of
/// it shows; each box of its colour raises that by `amount` over 1 s with a particle burst. A box
/// that arrives when the offset already stands at `maxAmount` marks it filled and hides its wire frame.
class VehiclePart : public platform::Component {
 public:
  /// The material property the dissolve shader reads; spelled as the art has it.
  static constexpr const char* DISSOLVE_PROPERTY = "_DissolveOffest";
  /// Seconds one fill step takes.
  static constexpr float FILL_SECONDS = 1.0f;

  bool hasFilled = false;
  /// Run when the part is found filled: Filled, then DisableWireFrame, while the part is active.
  platform::EventList<> OnFilled;

  template <class V>
  void Fields(V& v) {
    v("boxTypes", boxTypes);
    v("amount", amount, platform::Range{-10, 10});
    v("maxAmount", maxAmount, platform::Range{-10, 10});
    v("wireFramePart", wireFramePart);
    v("particleToPlay", particleToPlay);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  /// One fill step; ignored for another colour.
  void FillPart(Vantelo::Pickables::BoxTypes boxTypes);
  void Filled() { hasFilled = true; }
  void DisableWireFrame();

  Vantelo::Pickables::BoxTypes BoxTypes() const { return boxTypes; }
  /// The y of "_DissolveOffest" as the part shows it now.
  float DissolveOffset() const;

 private:
  platform::Ref<platform::MeshRenderer> renderer;
  Vantelo::Pickables::BoxTypes boxTypes = Vantelo::Pickables::BoxTypes::Green;
  /// Offset added per box (-10 to 10).
  float amount = 0.25f;
  /// Offset from which the part counts as filled (-10 to 10).
  float maxAmount = 1;
  platform::Ref<platform::GameObject> wireFramePart;
  platform::Ref<platform::ParticleSystem> particleToPlay;
};
