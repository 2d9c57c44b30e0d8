#include "helicopter_factory/IronDelivery/Iron.h"

#include <algorithm>

#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "platform/engine/Engine.h"

void Iron::OnCreate() { forkliftBehaviour = engine().FindObjectOfType<ForkliftBehaviour>(); }

void Iron::OnEnable() {
  // A pooled iron outlives the scene whose forklift it first found; it serves the next one.
  if (!forkliftBehaviour) forkliftBehaviour = engine().FindObjectOfType<ForkliftBehaviour>();
  if (ForkliftBehaviour* forklift = forkliftBehaviour.Get()) forklift->spawnedIrons.push_back(platform::Ref<Iron>(this));
}

void Iron::OnDisable() {
  ForkliftBehaviour* forklift = forkliftBehaviour.Get();
  if (!forklift) return;
  auto& irons = forklift->spawnedIrons;
  auto it = std::find_if(irons.begin(), irons.end(), [this](const platform::Ref<Iron>& i) { return i.Get() == this; });
  if (it != irons.end()) irons.erase(it);
}
