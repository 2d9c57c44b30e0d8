#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/scene/Component.h"

namespace platform {

/// Components that receive one per-frame hook, in the order they were listed.
/// Safe against changes during a walk: removals leave a hole, additions wait for the walk to end.
class UpdateList {
 public:
  explicit UpdateList(FramePhase phase) : phase_(phase) {}

  void Add(Component& c);
  void Remove(Component& c);
  /// Makes room for `components` listed at once, so that listing them later (objects activating in
  /// play) grows nothing. The margin covers the holes that removals leave until a quarter are holes.
  void Reserve(std::size_t components);
  std::size_t Size() const { return items_.size() - holes_ + pending_.size(); }

  /// Calls `fn` on each component listed when the walk began. A walk must not start another walk of
  /// the same list (a hook that steps the engine, say): that is a programmer error.
  template <class Fn>
  void Walk(Fn&& fn) {
    HF_ASSERT(!walking_, "an update list walked again from inside its own walk");
    walking_ = true;
    const std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Components lie anywhere on the heap: ask for the ones a few calls ahead (their vtable
      // pointer and flags, and the fields that follow) while this one runs.
      if (i + kAhead < n) Prefetch(items_[i + kAhead]);
      if (Component* c = items_[i]) fn(*c);
    }
    walking_ = false;
    Settle();
  }

 private:
  static constexpr std::size_t kAhead = 8;
  static void Prefetch(const Component* c) {
    if (!c) return;
    __builtin_prefetch(c);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
  }
  void Settle();

  FramePhase phase_;
  std::vector<Component*> items_;
  std::vector<Component*> pending_;
  std::size_t holes_ = 0;
  bool walking_ = false;
};

}  // namespace platform
