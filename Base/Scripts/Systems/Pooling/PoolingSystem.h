#pragma once

#include <string>
#include <vector>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Base/Scripts/Systems/Pooling/SourceObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

/// The template's pool of scene objects made from templates, handed out by identifier or by template,
/// and of reusable audio sources. Clones are made when the pool starts, parked inactive under its
/// object; a clone is free exactly when it is not active in the hierarchy. Clones are never destroyed
/// by the pool.
///
/// Asking for an identifier or template that no kind has, or for a kind whose clones are all in use and
/// that may not grow, gives null and touches nothing.
class PoolingSystem : public Singleton<PoolingSystem> {
 public:
  /// Audio sources made when the pool starts.
  static constexpr int AUDIO_SOURCE_COUNT = 20;

  /// The pooled kinds; of two with one identifier, the earlier is tried first.
  std::vector<::SourceObjects> SourceObjects;
  /// Run-time state: the reusable audio sources.
  std::vector<platform::Ref<platform::AudioSource>> pooledAudioSources;
  /// Clones made in advance for a kind that asks for 0.
  int DefaultCount = 10;

  template <class V>
  void Fields(V& v) {
    v("SourceObjects", SourceObjects);
    v("pooledAudioSources", pooledAudioSources);
    v("DefaultCount", DefaultCount, platform::Range{0, 10000});
  }

  void OnStart() override;
  /// Makes a further set of clones of every kind and a further AUDIO_SOURCE_COUNT audio sources.
  void InitilizePool();

  /// A free clone of the kind `Id`, activated, its IPoolable told; or a new clone when the kind may grow.
  platform::GameObject* InstantiateAPS(const std::string& Id);
  platform::GameObject* InstantiateAPS(const std::string& iD, const platform::Vec3& position);
  platform::GameObject* InstantiateAPS(const std::string& iD, const platform::Vec3& position, const platform::Quat& rotation);
  /// As by identifier, the kind found by its template; its IPoolable is not told, and a grown clone
  /// gets no PoolObject.
  platform::GameObject* InstantiateAPS(const platform::GameObject* sourcePrefab);
  platform::GameObject* InstantiateAPS(const platform::GameObject* sourcePrefab, const platform::Vec3& position);
  /// An audio source that is not playing; a new one when all are.
  platform::AudioSource* GetAudioSource();
  /// Puts a clone back: placed at the pool, its first scale restored, under the pool, its IPoolable
  /// told, deactivated. Returning a free clone again only repeats that.
  void DestroyAPS(platform::GameObject* clone);
  /// DestroyAPS after `waitTime` seconds, whatever happened to the clone meanwhile.
  void DestroyAPS(platform::GameObject* clone, float waitTime);

  /// The kind with this identifier, or null (for tests and tools).
  const ::SourceObjects* Kind(const std::string& Id) const;

 private:
  void InitilizeGameObjects();
  void InitilizeAudioSources();
  platform::GameObject* MakeClone(::SourceObjects& kind);
  platform::AudioSource* AddAudioSource(platform::Transform& holder);
  platform::Routine DestroyAPSCo(platform::Ref<platform::GameObject> clone, float waitTime);
};
