/*
 * Runs actions at their due time from a heap whose entries point into reusable slots. Schedule
 * fills a slot and pushes an entry carrying the slot's generation; Release frees the slot and
 * raises that generation, which makes old handles and heap entries stale. Cancelling therefore
 * leaves the heap alone, and Run drops stale entries as they surface.
 */
#include "platform/routine/DelayedCalls.h"

#include <algorithm>

namespace platform {
namespace {
// Reversed on purpose: the standard heap keeps its largest element in front, so this puts the
// earliest there. At equal times the lower seq, scheduled first, wins.
bool Later(const auto& a, const auto& b) { return a.time != b.time ? a.time > b.time : a.seq > b.seq; }
}  // namespace

DelayedCalls::DelayedCalls() {
  constexpr std::size_t kCalls = 256;
  calls_.reserve(kCalls);
  free_.reserve(kCalls);
  heap_.reserve(kCalls);
  parked_.reserve(kCalls);
}

DelayedCallHandle DelayedCalls::Schedule(double dueTime, Action action, ObjectId owner) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[slot];
  c.action = std::move(action);
  c.owner = owner;
  c.frame = frame_;
  c.active = true;
  ++pending_;
  heap_.push_back({dueTime, seq_++, slot, c.generation});
  std::push_heap(heap_.begin(), heap_.end(), [](const Due& a, const Due& b) { return Later(a, b); });
  return {slot, c.generation};
}

bool DelayedCalls::IsPending(DelayedCallHandle h) const {
  return h.index < calls_.size() && calls_[h.index].active && calls_[h.index].generation == h.generation;
}

void DelayedCalls::Release(uint32_t slot) {
  Call& c = calls_[slot];
  c.active = false;
  c.action.Reset();
  // Skips 0 on wrap-around, because a default handle carries generation 0.
  if (++c.generation == 0) c.generation = 1;
  free_.push_back(slot);
  --pending_;
}

void DelayedCalls::Cancel(DelayedCallHandle h) {
  if (IsPending(h)) Release(h.index);
}

void DelayedCalls::CancelAll(ObjectId owner) {
  for (uint32_t i = 0; i < calls_.size(); ++i)
    if (calls_[i].active && calls_[i].owner == owner) Release(i);
}

void DelayedCalls::Run(uint64_t frame, double time) {
  frame_ = frame;
  auto later = [](const Due& a, const Due& b) { return Later(a, b); };
  // The small tolerance absorbs rounding: a call due at 0.1 + 0.2 still runs when the clock reads
  // 0.3.
  while (!heap_.empty() && heap_.front().time <= time + 1e-9) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const Due d = heap_.back();
    heap_.pop_back();
    Call& c = calls_[d.slot];
    if (!c.active || c.generation != d.generation) continue;
    // Scheduled in this frame, so it is set aside. Pushing it straight back would bring it to the
    // front again and the loop would not end.
    if (c.frame >= frame) {
      parked_.push_back(d);
      continue;
    }
    const bool ownerGone = c.owner.generation != 0 && !ObjectTable::IsAlive(c.owner);
    // The action is moved out before Release resets it, and c is not used afterwards: the action
    // may schedule calls, which can reuse this slot or move the vector.
    Action action = std::move(c.action);
    Release(d.slot);
    if (!ownerGone) action();
  }
  for (const Due& d : parked_) {
    heap_.push_back(d);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  parked_.clear();
}

}  // namespace platform
