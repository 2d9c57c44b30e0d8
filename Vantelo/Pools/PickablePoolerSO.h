#pragma once

#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pools/ObjectPoolerSO.h"

namespace Vantelo::Pools {

/// The pool of one pickable kind, and that kind's identity.
class PickablePoolerSO : public ObjectPoolerSO<Pickables::Pickable> {
 public:
  /// The kind's data, read from the template without taking anything.
  Pickables::PickableData* PeekData() const { return _behaviour ? _behaviour->GetPickableData() : nullptr; }

 protected:
  /// New copies, taken or made before play, get this pool as their kind; dequeued ones keep theirs.
  Pickables::Pickable* MakeCopy() override {
    Pickables::Pickable* p = ObjectPoolerSO::MakeCopy();
    if (p) p->SetPool(this);
    return p;
  }
};

/// The pool of a spendable resource's flying visuals; also the key that names the resource.
class PickableResourcePoolerSO : public ObjectPoolerSO<Pickables::PickableResource> {};

}  // namespace Vantelo::Pools
