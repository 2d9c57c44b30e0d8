#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
  FloatDirect,                     // straight to a float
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
inline constexpr uint16_t kBackwards = 1 << 11;  // on a yoyo's way back (an odd loop)
inline constexpr uint16_t kTargeted = 1 << 12;   // target set
inline constexpr uint16_t kCustomOvershoot = 1 << 13;  // the overshoot is not kDefaultOvershoot
}  // namespace flag

/// The kinds that write to a transform, which is also their target.
constexpr bool IsTransformKind(TweenKind kind) {
  return kind >= TweenKind::Position && kind <= TweenKind::Path;
}

struct FloatValues {
  float from, to;
  float* out;  // FloatDirect: where it writes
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
  TweenValues() : f{0, 0, nullptr} {}
  FloatValues f;
  IntValues i;
  VectorValues v;
  QuatValues q;
  JumpValues jump;
  PunchValues punch;
  PathValues path;
  SequenceValues seq;
};

// A slot is split by how often it is read, each part in an array of its own. TweenHot is all that a
// step between the ends reads, one cache line, so that the walk over thousands of tweens that write
// straight to a float or a transform touches one line of each; a step through a setter adds the
// setter's line (TweenSetter). TweenWarm is read when a tween starts, loops, ends or is looked up
// by a handle, and TweenCold holds what only some tweens use.
struct alignas(64) TweenHot {
  float position = 0;     // seconds into the current loop
  float invDuration = 0;  // 1 / duration, or 0 for no length
  float endGuard = 0;     // duration less the time epsilon: below it a step ends nothing
  uint32_t index = 0;     // the slot's own number
  uint16_t flags = 0;
  TweenKind kind = TweenKind::Float;
  Ease ease = kDefaultEase;
  SlotState state = SlotState::Free;
  LoopType loopType = LoopType::Restart;
  uint8_t axis = 0;
  ObjectId target;  // generation 0: none. The transform that shortcuts write to.
  TweenValues v;

  void SetTarget(ObjectId id) {
    target = id;
    flags = id.generation != 0 ? flags | flag::kTargeted : flags & ~flag::kTargeted;
  }
};
static_assert(sizeof(TweenHot) == 64, "one cache line");
static_assert(offsetof(TweenHot, kind) == offsetof(TweenHot, flags) + 2 &&
                  offsetof(TweenHot, ease) == offsetof(TweenHot, flags) + 3 &&
                  offsetof(TweenHot, state) == offsetof(TweenHot, flags) + 4,
              "the walk reads flags, kind, ease and state as one word (PlainWord)");
static_assert(offsetof(TweenHot, target) >= offsetof(TweenHot, flags) + 8, "the word stays within the mode bytes");

/// Value tweens write through it.
using TweenSetter = SmallFunction<void(TweenValue)>;
static_assert(sizeof(void*) == 8 ? sizeof(TweenSetter) == 64 : sizeof(TweenSetter) <= 64, "one cache line");

struct TweenWarm {
  float duration = 0;  // one loop, seconds (units per second while speed-based)
  float delayLeft = 0;
  float overshoot = kDefaultOvershoot;  // the Back eases'; others read the default (kCustomOvershoot)
  int32_t loopsDone = 0;
  int32_t loops = 1;  // -1: endless
  uint32_t generation = 1;
  uint16_t epoch = 0;  // moved on by kill, complete and restart: a step in progress gives up
};
static_assert(sizeof(TweenWarm) <= 32, "two to a cache line");

/// Flags, kind, ease and state (and the three bytes after them) as one word, so the walk tells with
/// one comparison whether a tween can take the plain step of a run.
inline uint64_t PlainWord(const TweenHot& s) {
  uint64_t word = 0;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(&s) + offsetof(TweenHot, flags), 8);
  return word;
}
/// The same word made of its parts (a run's expected word, or with all-ones parts its mask).
inline uint64_t PlainWordOf(uint16_t flags, uint8_t kind, uint8_t ease, uint8_t state) {
  unsigned char bytes[8] = {};
  std::memcpy(bytes, &flags, 2);
  bytes[2] = kind;
  bytes[3] = ease;
  bytes[4] = state;
  uint64_t word;
  std::memcpy(&word, bytes, 8);
  return word;
}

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
  PathCurve* path = nullptr;  // path tweens: a curve the engine lends while the tween lives
};

}  // namespace platform::detail
