/*
 * Gives objects their slots, reusing the last freed one first through a list linked by nextFree.
 */
#include "platform/core/Object.h"

namespace platform {

ObjectId ObjectTable::Acquire(Object* object) {
  uint32_t index;
  if (freeHead_ != UINT32_MAX) {
    index = freeHead_;
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void ObjectTable::Release(ObjectId id) {
  // A second release of the same id stops here, so a slot cannot enter the free list twice.
  if (!IsAlive(id)) return;
  Slot& slot = slots_[id.index];
  slot.object = nullptr;
  // Makes ids still held stale; after UINT32_MAX comes 1, not 0.
  if (++slot.generation == 0) slot.generation = 1;
  slot.nextFree = freeHead_;
  freeHead_ = id.index;
}

}  // namespace platform
