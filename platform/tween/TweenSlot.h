#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SmallFunction.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenModes.h"

// The pooled record of one tween, internal to the tween engine. It is split in two: the part the
// per-frame walk reads for every tween (timing, target, values) and the part it reads only for some
// (callbacks, identifier, sequence links, path buffers), so that the hot walk stays in few cache lines.
namespace platform::detail {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

/// Frame times summed in floats fall short of round numbers (60 steps of 1/60 s make 0.9999997 s);
/// a tween this close to an end counts as there, so a 1 s tween ends in the 60th frame.
inline constexpr float kTimeEpsilon = 1e-5f;

enum class TweenKind : uint8_t {
  Float, Int, Vector, Quaternion,  // through a setter
  Position, LocalPosition, PositionAxis, LocalPositionAxis, Scale,
  Rotation, LocalRotation, EulerRotation, LocalEulerRotation,
  PunchScale, Jump, LocalJump, Path,
  Sequence, Callback,
};

enum class SlotState : uint8_t {
  Free,       // in the free list
  Playing,    // alive (possibly paused or waiting out its delay)
  Completed,  // alive, complete, kept by SetAutoKill(false)
  Dead,       // killed; its handle is stale; waits in a list until the walk recycles it
};

namespace flag {
inline constexpr uint16_t kPaused = 1 << 0;
inline constexpr uint16_t kStarted = 1 << 1;  // start values read
inline constexpr uint16_t kAutoKill = 1 << 2;
inline constexpr uint16_t kRecyclable = 1 << 3;
inline constexpr uint16_t kSpeedBased = 1 << 4;  // duration still holds the speed
inline constexpr uint16_t kRelative = 1 << 5;
inline constexpr uint16_t kNested = 1 << 6;    // driven by a sequence, in no list
inline constexpr uint16_t kHasFrom = 1 << 7;   // start value given, not read
inline constexpr uint16_t kHasUpdate = 1 << 8;
inline constexpr uint16_t kPassDone = 1 << 9;  // nested: reached its end in this pass of the parent
inline constexpr uint16_t kDelaying = 1 << 10;  // delayLeft > 0
}  // namespace flag

struct FloatValues {
  float from, to;
};
struct IntValues {
  int32_t from, to;
};
struct VectorValues {
  Vec3 from, to;
};
struct QuatValues {
  Quat from, to;
};
struct JumpValues {
  Vec3 from, to;
  float power;
  int32_t count;
};
struct PunchValues {
  Vec3 base, punch;
  float vibrato;
  float elasticity;
};
struct PathValues {
  Vec3 up;
  float lookAhead;
  PathMode mode;
};
struct SequenceValues {
  float time;       // where the children have been brought to
  float lastStart;  // where the last addition began, for Join
  uint32_t first, last;  // children, ordered by start time
};

union TweenValues {
  TweenValues() : f{0, 0} {}
  FloatValues f;
  IntValues i;
  VectorValues v;
  QuatValues q;
  JumpValues jump;
  PunchValues punch;
  PathValues path;
  SequenceValues seq;
};

// Laid out by cache line: the walk steps a running tween from line 0 alone (from line 0 and its
// setter's line 2 for value tweens).
struct alignas(64) TweenHot {
  // Line 0.
  float position = 0;     // seconds into the current loop
  float invDuration = 0;  // 1 / duration, or 0 for no length
  float endGuard = 0;     // duration less the time epsilon: below it a step ends nothing
  float overshoot = kDefaultOvershoot;
  uint16_t flags = 0;
  TweenKind kind = TweenKind::Float;
  SlotState state = SlotState::Free;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  uint8_t axis = 0;
  ObjectId target;         // generation 0: none
  void* object = nullptr;  // the Transform of shortcuts
  TweenValues v;           // the widest kinds run on into line 1
  // Line 1.
  float duration = 0;  // one loop, seconds (units per second while speed-based)
  float delayLeft = 0;
  int32_t loopsDone = 0;
  int32_t loops = 1;  // -1: endless
  uint32_t generation = 1;
  uint16_t epoch = 0;  // moved on by kill, complete and restart: a step in progress gives up
  uint32_t index = 0;  // the slot's own number
  // Line 2.
  alignas(64) SmallFunction<void(TweenValue)> set;  // value tweens

  void SetDuration(float seconds) {
    duration = seconds;
    invDuration = seconds > 0 ? 1 / seconds : 0;
    endGuard = seconds - kTimeEpsilon;
  }
  void SetDelayLeft(float seconds) {
    delayLeft = seconds;
    flags = seconds > 0 ? flags | flag::kDelaying : flags & ~flag::kDelaying;
  }
};

struct TweenCold {
  SmallFunction<void(void*)> get;        // writes the current value
  Action onComplete;
  Action onUpdate;
  Action onKill;
  TweenId id;
  float delay = 0;  // as set, for restarts
  int32_t loops = 1;  // as set, for restarts
  // In a sequence: the place on the parent's timeline, its length there (fixed once added) and the
  // time played in this pass.
  float startAt = 0;
  float span = 0;
  float playTime = 0;
  uint32_t parent = kNoSlot;
  uint32_t prev = kNoSlot;
  uint32_t next = kNoSlot;
  PathCurve path;
};

}  // namespace platform::detail
