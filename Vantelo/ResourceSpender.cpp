/*
 * Keeps a lookup from resource pool to saved amount and debits it on request. The lookup is filled
 * at creation from the authored list, so reads and spends work only after that. Each spend also
 * feeds one counter shared by all resources; when it reaches the rate, a pooled visual flies to
 * the target and returns to its pool.
 */
#include "Vantelo/ResourceSpender.h"

#include <string>

#include "Vantelo/ArcadeIdleHelper.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace Vantelo {

using Pools::PickableResourcePoolerSO;

void ResourceSpender::OnCreate() {
  _spendableResources.Clear();
  for (const ResourceSpenderData& data : _resourceSpenderDatas) {
    const PickableResourcePoolerSO* key = data.SpendingResourcePool.Get();
    if (!key) continue;
    if (_spendableResources.Contains(key)) {
      platform::Log::Error("ResourceSpender on \"" + gameObject().Name() + "\" lists resource \"" + key->Name() +
                           "\" twice; the first entry is kept");
      continue;
    }
    _spendableResources.Set(key, data.ResourceVariable);
  }
}

DataAssets::SaveableRuntimeIntVariable* ResourceSpender::VariableFor(PickableResourcePoolerSO* p) const {
  // Null covers both cases: the resource is not listed, or its entry has no variable.
  const auto* variable = _spendableResources.Find(p);
  return variable ? variable->Get() : nullptr;
}

int ResourceSpender::GetRuntimeIntValue(PickableResourcePoolerSO* p) const {
  if (DataAssets::SaveableRuntimeIntVariable* variable = VariableFor(p)) return variable->RuntimeValue();
  platform::Log::Error("ResourceSpender on \"" + gameObject().Name() + "\" holds no resource \"" +
                       (p ? p->Name() : std::string("null")) + "\"");
  return 0;
}

void ResourceSpender::Spend(PickableResourcePoolerSO* pickableResource, int amount,
                            const platform::Transform& moneyTargetPoint) {
  DataAssets::SaveableRuntimeIntVariable* variable = VariableFor(pickableResource);
  if (!variable) return;
  variable->SetRuntimeValue(variable->RuntimeValue() - amount);
  _spawnCount += amount;
  // With a rate of 10, three spends of 4 count 4, 8 and 12: the third throws one visual, of the
  // resource spent last, and the count restarts at 0.
  if (_spawnCount < _visualFeedbackSpawnRate) return;
  // The dereference holds because a variable was found, and OnCreate never stores a null key.
  ThrowVisual(*pickableResource, moneyTargetPoint);
  _spawnCount = 0;
}

void ResourceSpender::ThrowVisual(PickableResourcePoolerSO& pool, const platform::Transform& target) {
  Pickables::PickableResource* visual = pool.TakeFromPool();
  if (!visual) return;
  platform::Transform& t = visual->transform();
  // A reused visual could still have a tween running on its transform, which would go on moving it
  // against the new jump.
  platform::Tween::KillByTarget(t);
  t.SetPosition(transform().Position());
  platform::Ref<Pickables::PickableResource> item(visual);
  platform::Ref<PickableResourcePoolerSO> home(&pool);
  ArcadeIdleHelper::Jump(t, target, _jumpHeight, 1, _jumpDuration, [item, home] {
    if (item && home) home->PutBackToPool(item.Get());
  });
}

}  // namespace Vantelo
