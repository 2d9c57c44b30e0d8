#pragma once

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/RingQueue.h"
#include "platform/data/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pools {

/// A data asset that hands out copies of a template component and takes them back for reuse. The queue
/// lives as long as the process; a pool keeps at most `_maxSize` + 1 idle copies.
template <class T>
class ObjectPoolerSO : public platform::Asset {
 public:
  /// The template that new copies are made from (usually a template prototype's component).
  platform::Ref<T> _behaviour;

  template <class V>
  void Fields(V& v) {
    v("_maxSize", _maxSize);
    v("_behaviour", _behaviour);
  }

  /// A returned copy made active again (the one returned longest ago), or a new copy of `_behaviour`
  /// in the active scene, without parent, at the template's placement and activity.
  virtual T* TakeFromPool() {
    if (!pooledObjectQueue) pooledObjectQueue.emplace();
    // Copies die with their scene; a pool that was not cleared first must not hand out a dead one.
    while (!pooledObjectQueue->Empty()) {
      T* queued = pooledObjectQueue->Pop().Get();
      if (!queued) continue;
      queued->gameObject().SetActive(true);
      return queued;
    }
    return MakeCopy();
  }

  /// Keeps `item` for reuse, inactive, or destroys its object (at frame end) when the queue already
  /// holds more than `_maxSize` copies.
  void PutBackToPool(T* item) {
    if (!item) return;
    if (!pooledObjectQueue) pooledObjectQueue.emplace();
    const int queued = static_cast<int>(pooledObjectQueue->Size());
    if (queued > _maxSize) {
      item->engine().Destroy(item->gameObject());
      return;
    }
    item->gameObject().SetActive(false);
    pooledObjectQueue->Push(platform::Ref<T>(item));
  }

  /// Forgets the queued copies without destroying or activating them.
  void ClearPool() {
    if (pooledObjectQueue) pooledObjectQueue->Clear();
  }

  int MaxSize() const { return _maxSize; }
  std::size_t QueuedCount() const { return pooledObjectQueue ? pooledObjectQueue->Size() : 0; }
  /// Queued copy `i`, the next to be handed out first; empty once its object has been destroyed.
  const platform::Ref<T>& QueuedAt(std::size_t i) const { return pooledObjectQueue->At(i); }

 protected:
  T* MakeCopy() {
    T* prototype = _behaviour.Get();
    if (!prototype) {
      platform::Log::Error("pool \"" + Name() + "\" has no template to copy");
      return nullptr;
    }
    const platform::GameObject& original = prototype->gameObject();
    platform::Engine& engine = platform::Engine::Current();
    platform::GameObject* copy =
        engine.Instantiate(original, original.transform().Position(), original.transform().Rotation());
    return copy->GetComponent<T>();
  }

  int _maxSize = 0;
  /// Absent until the first take (or return).
  std::optional<platform::RingQueue<platform::Ref<T>>> pooledObjectQueue;
};

}  // namespace Vantelo::Pools
