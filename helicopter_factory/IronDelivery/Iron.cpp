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
  if (it == irons.end()) return;
  irons.erase(it);
  // Still active itself, it went out with its surroundings (the bonus chute closing under it) rather
  // than into a factory, so no factory reports it and the forklift checks its count here; otherwise a
  // count left above 5 by such iron would keep it away for good.
  if (gameObject().ActiveSelf()) forklift->CountDownStart();
}
