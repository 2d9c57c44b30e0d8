/*
 * Each component stores its own slot for this phase, so adding and removing need no search. A slot
 * of -1 means unlisted, zero or more indexes items_, and -2 or less indexes pending_. Settle later
 * closes the holes and appends what waited.
 */
#include "platform/engine/UpdateList.h"

#include "platform/scene/EngineAccess.h"

namespace platform {

void UpdateList::Add(Component& c) {
  int32_t& slot = EngineAccess::ListSlot(c, phase_);
  if (slot != -1) return;
  if (walking_) {
    slot = -2 - static_cast<int32_t>(pending_.size());  // negative: waiting in pending_
    pending_.push_back(&c);
    return;
  }
  slot = static_cast<int32_t>(items_.size());
  items_.push_back(&c);
}

void UpdateList::Reserve(std::size_t components) {
  items_.reserve(components + components / 3 + 1);
  pending_.reserve(components);
}

void UpdateList::Remove(Component& c) {
  int32_t& slot = EngineAccess::ListSlot(c, phase_);
  if (slot == -1) return;
  if (slot >= 0) {
    // Nulling instead of erasing keeps other components' slots, and a running walk's index, valid.
    items_[slot] = nullptr;
    ++holes_;
  } else {
    // Undoes Add's encoding: slot -3 gives pending_[1].
    pending_[-2 - slot] = nullptr;
  }
  slot = -1;
  if (!walking_) Settle();
}

void UpdateList::Settle() {
  // Compact only when holes are a sizeable share, so a remove is O(1) amortised.
  if (holes_ > 0 && (holes_ * 4 >= items_.size() || !pending_.empty())) {
    // With 8 entries, one hole waits (4 < 8) and two compact (8 >= 8), unless additions are
    // pending.
    std::size_t out = 0;
    for (Component* c : items_) {
      if (!c) continue;
      EngineAccess::ListSlot(*c, phase_) = static_cast<int32_t>(out);
      items_[out++] = c;
    }
    items_.resize(out);
    holes_ = 0;
  }
  for (Component* c : pending_) {
    if (!c) continue;
    EngineAccess::ListSlot(*c, phase_) = static_cast<int32_t>(items_.size());
    items_.push_back(c);
  }
  pending_.clear();
}

}  // namespace platform
