/*
 * Fills the clone lists and audio sources up front and afterwards serves requests by scanning
 * them. MakeClone is the one place a clone is created, and it records the clone in its kind so
 * that later scans find it. No separate free list is kept: handing a clone out activates it and
 * returning it deactivates it, and that state is what the next scan reads. A clone may sit under
 * another parent while in use, because its kind still refers to it; DestroyAPS brings it home.
 */
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"

#include "Base/Scripts/Systems/Pooling/IPoolable.h"
#include "Base/Scripts/Systems/Pooling/PoolObject.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

using platform::GameObject;
using platform::Ref;
using platform::Vec3;

namespace {
constexpr const char* kAudioHolder = "AudioHolder";

// The reference is tested first because a clone destroyed elsewhere leaves a dead entry in the
// list. A clone under an inactive parent counts as free too, even if its own flag is on.
bool Free(const Ref<GameObject>& clone) { return clone && !clone->ActiveInHierarchy(); }
}  // namespace

void PoolingSystem::OnStart() {
  InitilizeGameObjects();
  InitilizeAudioSources();
}

void PoolingSystem::InitilizePool() {
  InitilizeGameObjects();
  InitilizeAudioSources();
}

// Leaves the active state alone: filling the pool switches the clone off afterwards, while growth
// hands it straight out.
GameObject* PoolingSystem::MakeClone(::SourceObjects& kind) {
  if (!kind.SourcePrefab) {
    // A kind without a template would make nothing; say so instead of failing later.
    platform::Log::Error("PoolingSystem: kind \"" + kind.ID + "\" has no template; no clone made");
    return nullptr;
  }
  GameObject* clone = engine().Instantiate(*kind.SourcePrefab, &transform());
  kind.clones.push_back(clone);
  return clone;
}

void PoolingSystem::InitilizeGameObjects() {
  for (::SourceObjects& kind : SourceObjects) {
    // With DefaultCount at 10, a kind asking for 0 gets 10 clones and one asking for 3 gets 3.
    const int count = kind.MinNumberOfObject != 0 ? kind.MinNumberOfObject : DefaultCount;
    for (int i = 0; i < count; ++i) {
      GameObject* clone = MakeClone(kind);
      // A missing template fails on every pass, so stopping here logs the error once per kind
      // instead of `count` times.
      if (!clone) break;
      clone->SetActive(false);
      if (kind.AutoDestroy) clone->AddComponent<PoolObject>();
    }
  }
}

platform::AudioSource* PoolingSystem::AddAudioSource(platform::Transform& holder) {
  GameObject* object = engine().CreateObject("PooledSource", &holder);
  object->transform().SetPosition(Vec3(0));
  auto* source = object->AddComponent<platform::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetLoop(false);
  pooledAudioSources.push_back(source);
  return source;
}

void PoolingSystem::InitilizeAudioSources() {
  GameObject* holder = engine().CreateObject(kAudioHolder, &transform());
  holder->transform().SetPosition(Vec3(0));
  for (int i = 0; i < AUDIO_SOURCE_COUNT; ++i) AddAudioSource(holder->transform());
}

GameObject* PoolingSystem::InstantiateAPS(const std::string& Id) {
  for (::SourceObjects& kind : SourceObjects) {
    if (kind.ID != Id) continue;
    for (const Ref<GameObject>& clone : kind.clones) {
      if (!Free(clone)) continue;
      clone->SetActive(true);
      if (auto* poolable = clone->GetComponent<IPoolable>()) poolable->Initilize();
      return clone.Get();
    }
    // Growth waits until the scan is over, since MakeClone appends to the vector being walked and
    // could invalidate its iterators. A kind that may not grow passes the request on to any later
    // kind with the same identifier.
    if (!kind.AllowGrow) continue;
    GameObject* grown = MakeClone(kind);
    if (!grown) continue;
    if (auto* poolable = grown->GetComponent<IPoolable>()) poolable->Initilize();
    if (kind.AutoDestroy) grown->AddComponent<PoolObject>();
    return grown;
  }
  return nullptr;
}

GameObject* PoolingSystem::InstantiateAPS(const std::string& iD, const Vec3& position) {
  GameObject* clone = InstantiateAPS(iD);
  // Applied after Initilize has run, so an IPoolable cannot read the requested position there.
  if (clone) clone->transform().SetPosition(position);
  return clone;
}

GameObject* PoolingSystem::InstantiateAPS(const std::string& iD, const Vec3& position, const platform::Quat& rotation) {
  GameObject* clone = InstantiateAPS(iD, position);
  if (clone) clone->transform().SetRotation(rotation);
  return clone;
}

GameObject* PoolingSystem::InstantiateAPS(const GameObject* sourcePrefab) {
  if (!sourcePrefab) return nullptr;
  for (::SourceObjects& kind : SourceObjects) {
    if (kind.SourcePrefab.Get() != sourcePrefab) continue;
    for (const Ref<GameObject>& clone : kind.clones) {
      if (!Free(clone)) continue;
      clone->SetActive(true);
      return clone.Get();
    }
    if (!kind.AllowGrow) continue;
    if (GameObject* grown = MakeClone(kind)) return grown;
  }
  return nullptr;
}

GameObject* PoolingSystem::InstantiateAPS(const GameObject* sourcePrefab, const Vec3& position) {
  GameObject* clone = InstantiateAPS(sourcePrefab);
  if (clone) clone->transform().SetPosition(position);
  return clone;
}

platform::AudioSource* PoolingSystem::GetAudioSource() {
  // Nothing is reserved: two requests made before the first source plays get the same source.
  for (const Ref<platform::AudioSource>& source : pooledAudioSources)
    if (source && !source->IsPlaying()) return source.Get();
  platform::Transform* holder = transform().FindChild(kAudioHolder);
  if (!holder) {
    // Asked before the pool started: the holder is made now rather than failing the request.
    holder = &engine().CreateObject(kAudioHolder, &transform())->transform();
    holder->SetPosition(Vec3(0));
  }
  return AddAudioSource(*holder);
}

void PoolingSystem::DestroyAPS(GameObject* clone) {
  if (!clone) return;
  platform::Transform& t = clone->transform();
  t.SetPosition(transform().Position());
  t.SetRotation(transform().Rotation());
  // Under a pool of scale 1, a clone of scale 1 coming from a parent of scale 2 arrives here with
  // local scale 2.
  t.SetParent(&transform(), true);
  // After the re-parenting, so that a clone coming back from under a scaled parent gets its own scale:
  // set before, re-parenting with the world placement kept would multiply the old parent's scale in.
  if (auto* poolObject = clone->GetComponent<PoolObject>()) t.SetLocalScale(poolObject->initScale);
  if (auto* poolable = clone->GetComponent<IPoolable>()) poolable->Dispose();
  clone->SetActive(false);
}

void PoolingSystem::DestroyAPS(GameObject* clone, float waitTime) {
  engine().StartRoutine(*this, DestroyAPSCo(Ref<GameObject>(clone), waitTime));
}

// The reference is taken by value so that it lives in the suspended routine; if the clone is
// destroyed during the wait, Get gives null and DestroyAPS does nothing.
platform::Routine PoolingSystem::DestroyAPSCo(Ref<GameObject> clone, float waitTime) {
  co_await platform::WaitForSeconds(waitTime);
  DestroyAPS(clone.Get());
}

// The pointer leads into the SourceObjects vector, so adding or removing kinds can invalidate it.
const ::SourceObjects* PoolingSystem::Kind(const std::string& Id) const {
  for (const ::SourceObjects& kind : SourceObjects)
    if (kind.ID == Id) return &kind;
  return nullptr;
}
