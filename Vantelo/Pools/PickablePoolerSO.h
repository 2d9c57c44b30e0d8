#pragma once

#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pools/ObjectPoolerSO.h"

namespace Vantelo::Pools {

/// The pool of one pickable kind, and that kind's identity.
class PickablePoolerSO : public ObjectPoolerSO<Pickables::Pickable> {
 public:
  /// New copies get this pool as their kind; dequeued ones keep theirs.
  Pickables::Pickable* TakeFromPool() override {
    if (!pooledObjectQueue) pooledObjectQueue.emplace();
    const bool makesNew = QueuedLiveCount() == 0;
    Pickables::Pickable* p = ObjectPoolerSO::TakeFromPool();
    if (p && makesNew) p->SetPool(this);
    return p;
  }
  /// The kind's data, read from the template without taking anything.
  Pickables::PickableData* PeekData() const { return _behaviour ? _behaviour->GetPickableData() : nullptr; }

 private:
  std::size_t QueuedLiveCount() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < pooledObjectQueue->Size(); ++i) n += pooledObjectQueue->At(i).Get() != nullptr;
    return n;
  }
};

/// The pool of a spendable resource's flying visuals; also the key that names the resource.
class PickableResourcePoolerSO : public ObjectPoolerSO<Pickables::PickableResource> {};

}  // namespace Vantelo::Pools
