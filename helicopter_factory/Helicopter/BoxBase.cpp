/*
 * Turns one box into a delayed fill step for each matching part, through a single lookup list that
 * all boxes share and every delivery refills.
 */
#include "helicopter_factory/Helicopter/BoxBase.h"

#include <vector>

#include "helicopter_factory/Helicopter/VehiclePart.h"
#include "platform/engine/Engine.h"

namespace {
constexpr float kFillDelay = 0.5f;

/// Kept between calls: a delivery looks the parts up without allocating.
std::vector<VehiclePart*>& Parts() {
  static std::vector<VehiclePart*> parts;
  return parts;
}
}  // namespace

void BoxBase::OnCreate() { Parts().reserve(static_cast<std::size_t>(engine().CountObjectsOfType<VehiclePart>(true))); }

void BoxBase::FillPart() {
  std::vector<VehiclePart*>& parts = Parts();
  engine().FindObjectsOfType(parts);
  // Copied, so that the delayed step needs nothing from this box, which may be gone half a second
  // later.
  const Vantelo::Pickables::BoxTypes colour = BoxTypes;
  for (VehiclePart* part : parts) {
    if (part->BoxTypes() != colour) continue;
    platform::Ref<VehiclePart> target(part);
    engine().CallLater(kFillDelay, [target, colour] {
      if (VehiclePart* p = target.Get()) p->FillPart(colour);
    }, part);
  }
}
