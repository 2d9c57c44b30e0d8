#pragma once

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

/// Makes each new helicopter from its template, under its own object. The first helicopter of a
/// scene is placed in the scene data.
class VehicleManager : public Singleton<VehicleManager> {
 public:
  /// The helicopter template (its root object).
  platform::Ref<platform::GameObject> vehicle;
  platform::Vec3 heliccopterPosition{0};
  bool isCustomRotation = false;
  /// World Euler degrees for new helicopters.
  platform::Vec3 customRotation{0};

  template <class V>
  void Fields(V& v) {
    v("vehicle", vehicle);
    v("heliccopterPosition", heliccopterPosition);
    v("isCustomRotation", isCustomRotation);
    v("customRotation", customRotation);
  }

  void OnCreate() override;

  /// A fresh, unfilled helicopter at `heliccopterPosition`, unrotated unless `isCustomRotation`.
  platform::GameObject* InstantiateHelicopter();
};
