#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/core/RingQueue.h"
#include "platform/data/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace Vantelo::Pools {

/// A data asset that hands out copies of a template component and takes them back for reuse. The queue
/// lives as long as the process; a pool keeps at most `_maxSize` + 1 idle copies. With a prewarm
/// count it makes its copies before play: whenever a scene goes live it fills its queue up to that
/// many idle copies, made in that scene, so that taking during play makes none.
template <class T>
class ObjectPoolerSO : public platform::Asset {
 public:
  /// The template that new copies are made from (usually a template prototype's component).
  platform::Ref<T> _behaviour;

  template <class V>
  void Fields(V& v) {
    v("_maxSize", _maxSize, platform::Range{0, 10000});
    v("_behaviour", _behaviour);
    v("_prewarmCount", _prewarmCount, platform::Range{0, 10000});
  }

  void OnSceneLive(platform::Scene& scene) override { Prewarm(&scene); }

  /// Makes copies into the queue until it holds `_prewarmCount` live ones (at most what it keeps,
  /// `_maxSize` + 1), inactive as returned copies are. They are made in `scene`, the scene whose going
  /// live asks for them, so that they go when it goes (as a level's own objects do, and as the copies
  /// forgotten by ClearPool at a hand-over must); without one, in the active scene.
  void Prewarm(platform::Scene* scene = nullptr) {
    if (!pooledObjectQueue) pooledObjectQueue.emplace();
    // Room for all it keeps, so that copies coming back in play never grow the queue.
    pooledObjectQueue->Reserve(static_cast<std::size_t>(std::max(_maxSize, 0)) + 1);
    // Copies that died with their scene first leave the queue, in order, so they count for nothing.
    for (std::size_t n = pooledObjectQueue->Size(); n > 0; --n) {
      platform::Ref<T> queued = pooledObjectQueue->Pop();
      if (queued) pooledObjectQueue->Push(queued);
    }
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(_prewarmCount, 0, _maxSize + 1));
    if (pooledObjectQueue->Size() >= wanted) return;
    // New copies go to the active scene: make `scene` that for the while.
    platform::SceneManager& scenes = platform::Engine::Current().Scenes();
    platform::Scene* active = scenes.ActiveScene();
    if (scene) scenes.SetActiveScene(*scene);
    // All out at once, then all back: whatever grows with the copies in play (lists of the copies
    // that are out) grows now, before play, too.
    std::vector<T*> made;
    for (std::size_t n = pooledObjectQueue->Size(); n < wanted; ++n) {
      T* copy = MakeCopy();
      if (!copy) break;
      made.push_back(copy);
    }
    for (T* copy : made) PutBackToPool(copy);
    if (active) scenes.SetActiveScene(*active);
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
  int PrewarmCount() const { return _prewarmCount; }
  std::size_t QueuedCount() const { return pooledObjectQueue ? pooledObjectQueue->Size() : 0; }
  /// Queued copy `i`, the next to be handed out first; empty once its object has been destroyed.
  const platform::Ref<T>& QueuedAt(std::size_t i) const { return pooledObjectQueue->At(i); }

 protected:
  /// A new copy of `_behaviour`, active as the template is, or null (logged) without a template.
  virtual T* MakeCopy() {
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
  int _prewarmCount = 0;
  /// Absent until the first take (or return).
  std::optional<platform::RingQueue<platform::Ref<T>>> pooledObjectQueue;
};

}  // namespace Vantelo::Pools
