#pragma once

#include <cstdint>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

/// For the engine's use only (`Engine`, its update lists, the routine scheduler): the few parts of a
/// component's and an object's lifecycle that the code running them keeps on them. The object model
/// is otherwise closed to the layers above it; game code never includes this.
class EngineAccess {
 public:
  // ----- Components ---------------------------------------------------------------------------
  /// OnCreate has run (pause and quit reach only created components).
  static bool Created(const Component& c) { return c.created_; }
  /// Marks the start hook as run; the caller runs it.
  static void MarkStarted(Component& c) { c.started_ = true; }
  /// The component's place in the update list of `phase`, -1 when it is in none.
  static int32_t& ListSlot(Component& c, FramePhase phase) { return c.listSlot_[static_cast<int>(phase)]; }
  /// The head of the component's list of routines (the scheduler's slot index, or UINT32_MAX).
  static uint32_t& RoutineHead(Component& c) { return c.routineHead_; }
  /// Marks a deferred destroy as asked for; false when it was already.
  static bool QueueDestroy(Component& c) { return !std::exchange(c.destroyQueued_, true); }

  // ----- Objects ------------------------------------------------------------------------------
  /// Marks a deferred destroy of the object as asked for; false when it was already.
  static bool QueueDestroy(GameObject& o) { return !std::exchange(o.destroyQueued_, true); }
  /// Brings the object's subtree in line with its parent's activity, running the hooks that change.
  static void RefreshActive(GameObject& o, bool parentActive) { o.RefreshActive(parentActive); }
  static void DestroyNow(GameObject& o) { o.DestroyNow(); }
  static void DestroyNow(Component& c) { c.gameObject().DestroyComponentNow(c); }
};

}  // namespace platform
