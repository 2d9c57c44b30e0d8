#pragma once

#include "Vantelo/Pickables/PickableData.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace Vantelo::Pools {
class PickablePoolerSO;
}

namespace Vantelo::Pickables {

/// Something a carrier can hold: an iron, a box. Its kind is the pool that made it; two items are of
/// the same kind exactly when they came from the same pool asset.
class Pickable : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_pickableData", _pickableData);
  }

  void OnCreate() override;

  PickableData* GetPickableData() const { return _pickableData.Get(); }
  const platform::Vec3& DefaultScale() const { return _defaultLocalScale; }
  Pools::PickablePoolerSO* Pool() const { return pool_.Get(); }
  void SetPool(Pools::PickablePoolerSO* pool);

  int GetSellValue() const { return _pickableData ? _pickableData->SellValue : 0; }
  /// Back to its pool at its default scale, with every tween on it killed.
  void ReleasePool();

 private:
  void ResetState();

  platform::Ref<PickableData> _pickableData;
  platform::Vec3 _defaultLocalScale{1};
  platform::Ref<Pools::PickablePoolerSO> pool_;
};

/// Marks the flying visuals thrown when a resource is spent.
class PickableResource : public platform::Component {};

/// Zones whose working period can be shortened: each upgrade adds 1 to the work-speed multiplier and
/// the period is divided by (multiplier + 1).
class IUpgradable {
 public:
  virtual ~IUpgradable() = default;
  virtual void Upgrade() = 0;
};

/// Something that hands out pickables of one kind.
class IPickableCollectable {
 public:
  virtual ~IPickableCollectable() = default;
  virtual Pools::PickablePoolerSO* GetPool() = 0;
  virtual Pickable* Collect() = 0;
};

}  // namespace Vantelo::Pickables
