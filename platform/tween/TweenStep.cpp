// The walk, and stepping one value tween: its delay, start values, loops and the value it writes.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/tween/EaseCurves.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

using detail::kNoSlot;
namespace flag = detail::flag;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The ends are exact, so a tween lands on its end value to the last bit.
float Mix(float a, float b, float u) { return u == 1 ? b : a + (b - a) * u; }
Vec3 Mix(const Vec3& a, const Vec3& b, float u) { return u == 1 ? b : a + (b - a) * u; }
// For the steps between the ends, which the end step then settles exactly.
float MixBetween(float a, float b, float u) { return a + (b - a) * u; }
Vec3 MixBetween(const Vec3& a, const Vec3& b, float u) { return a + (b - a) * u; }

// Unlike math::Slerp this follows eases that overshoot past either end.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float u) {
  const Quat end = glm::dot(a, b) < 0 ? -b : b;
  if (u == 1) return end;
  const float d = std::min(glm::dot(a, end), 1.0f);
  if (d > 0.9995f) return glm::normalize(a + (end - a) * u);
  const float theta = std::acos(d);
  return glm::normalize((std::sin((1 - u) * theta) * a + std::sin(u * theta) * end) / std::sin(theta));
}

// A swing that decays to nothing: `vibrato` full swings, the backward halves scaled by elasticity.
float PunchWave(float u, float vibrato, float elasticity) {
  if (u <= 0 || u >= 1) return 0;
  float w = std::sin(u * vibrato * kTwoPi);
  if (w < 0) w *= elasticity;
  return w * (1 - u);
}

// Even progress along the straight line, plus one parabola of height `power` per jump.
Vec3 JumpPoint(const detail::JumpValues& j, float u) {
  Vec3 p = Mix(j.from, j.to, u);
  const int count = std::max(j.count, 1);
  const float k = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(count);
  const float hop = k >= static_cast<float>(count) ? 0 : k - std::floor(k);
  p.y += j.power * 4 * hop * (1 - hop);
  return p;
}

// The transform a shortcut writes to; its target, which the caller has found alive.
Transform* TransformOf(const detail::TweenHot& s) { return static_cast<Transform*>(ObjectTable::Find(s.target)); }

// The kinds that turn or follow a curve: out of the walk's way.
[[gnu::noinline]] void ApplyShaped(detail::TweenHot& s, const detail::TweenSetter& set, const PathCurve* path,
                                   float u) {
  using Kind = detail::TweenKind;
  Transform* t = TransformOf(s);
  switch (s.kind) {
    case Kind::Quaternion: {
      const Quat x = SlerpUnclamped(s.v.q.from, s.v.q.to, u);
      set({x.x, x.y, x.z, x.w});
      break;
    }
    case Kind::Rotation: t->SetRotation(SlerpUnclamped(s.v.q.from, s.v.q.to, u)); break;
    case Kind::LocalRotation: t->SetLocalRotation(SlerpUnclamped(s.v.q.from, s.v.q.to, u)); break;
    case Kind::EulerRotation: t->SetRotation(math::Euler(Mix(s.v.v.from, s.v.v.to, u))); break;
    case Kind::LocalEulerRotation: t->SetLocalRotation(math::Euler(Mix(s.v.v.from, s.v.v.to, u))); break;
    case Kind::PunchScale:
      t->SetLocalScale(s.v.punch.base + s.v.punch.punch * PunchWave(u, s.v.punch.vibrato, s.v.punch.elasticity));
      break;
    case Kind::Jump: t->SetPosition(JumpPoint(s.v.jump, u)); break;
    case Kind::LocalJump: t->SetLocalPosition(JumpPoint(s.v.jump, u)); break;
    case Kind::Path: {
      if (!path) break;
      const detail::PathValues& p = s.v.path;
      const Vec3 here = path->PointAt(u);
      t->SetPosition(here);
      if (p.lookAhead >= 0) {
        Vec3 ahead = path->PointAt(std::min(u + p.lookAhead, 1.0f)) - here;
        if (p.mode == PathMode::TopDown) ahead.y = 0;
        // At the very end nothing lies ahead: keep the last heading.
        if (glm::dot(ahead, ahead) > 1e-12f) t->SetRotation(math::LookRotation(ahead, p.up));
      }
      break;
    }
    default: break;
  }
}

// Writes the value at eased progress `u`. Only the kinds that use them read the setter and the path.
[[gnu::always_inline]] inline void ApplyValue(detail::TweenHot& s, const detail::TweenSetter& set,
                                              const PathCurve* path, float u) {
  using Kind = detail::TweenKind;
  Transform* t = detail::IsTransformKind(s.kind) ? TransformOf(s) : nullptr;
  switch (s.kind) {
    case Kind::Float: set({Mix(s.v.f.from, s.v.f.to, u), 0, 0, 0}); break;
    case Kind::FloatDirect: *s.v.f.out = Mix(s.v.f.from, s.v.f.to, u); break;
    case Kind::Int: {
      const int32_t x = u == 1 ? s.v.i.to
                               : s.v.i.from + static_cast<int32_t>(std::lround(static_cast<double>(s.v.i.to - s.v.i.from) * u));
      set({std::bit_cast<float>(x), 0, 0, 0});
      break;
    }
    case Kind::Vector: {
      const Vec3 x = Mix(s.v.v.from, s.v.v.to, u);
      set({x.x, x.y, x.z, 0});
      break;
    }
    case Kind::Position: t->SetPosition(Mix(s.v.v.from, s.v.v.to, u)); break;
    case Kind::LocalPosition: t->SetLocalPosition(Mix(s.v.v.from, s.v.v.to, u)); break;
    case Kind::PositionAxis: {
      Vec3 p = t->Position();
      p[s.axis] = Mix(s.v.f.from, s.v.f.to, u);
      t->SetPosition(p);
      break;
    }
    case Kind::LocalPositionAxis: {
      Vec3 p = t->LocalPosition();
      p[s.axis] = Mix(s.v.f.from, s.v.f.to, u);
      t->SetLocalPosition(p);
      break;
    }
    case Kind::Scale: t->SetLocalScale(Mix(s.v.v.from, s.v.v.to, u)); break;
    case Kind::Sequence: case Kind::Callback: break;
    default: ApplyShaped(s, set, path, u); break;
  }
}

// Normalised time `t` of the current loop, forwards or (on a yoyo's way back) backwards.
inline float LoopTime(const detail::TweenHot& s, float t) { return s.flags & detail::flag::kBackwards ? 1 - t : t; }

}  // namespace

namespace {

// The targets lie apart from the tweens, in no order of theirs: a run asks for the target of the
// tween this many places on while it writes the one in hand.
constexpr std::size_t kTargetAhead = 8;

// Starts loading what writing to a transform touches: its second cache line, past the component's
// own fields (Transform is laid out so).
inline void PrefetchTarget(ObjectId id) {
  if (const Object* target = ObjectTable::Find(id)) __builtin_prefetch(reinterpret_cast<const char*>(target) + 64, 1);
}

constexpr uint16_t kPlainMask = flag::kPaused | flag::kStarted | flag::kHasUpdate | flag::kDelaying;

// What a plain step of kind K writes at eased progress `u`; `target` is the tween's live target.
template <detail::TweenKind K, class SetOf>
[[gnu::always_inline]] inline void WritePlain(detail::TweenHot& s, SetOf&& setOf, Object* target, float u) {
  using Kind = detail::TweenKind;
  if constexpr (K == Kind::FloatDirect) {
    *s.v.f.out = MixBetween(s.v.f.from, s.v.f.to, u);
  } else if constexpr (K == Kind::Float) {
    setOf()({MixBetween(s.v.f.from, s.v.f.to, u), 0, 0, 0});
  } else if constexpr (K == Kind::Vector) {
    const Vec3 x = MixBetween(s.v.v.from, s.v.v.to, u);
    setOf()({x.x, x.y, x.z, 0});
  } else if constexpr (K == Kind::Position) {
    static_cast<Transform*>(target)->SetPosition(MixBetween(s.v.v.from, s.v.v.to, u));
  } else if constexpr (K == Kind::LocalPosition) {
    static_cast<Transform*>(target)->SetLocalPosition(MixBetween(s.v.v.from, s.v.v.to, u));
  } else {
    static_cast<Transform*>(target)->SetLocalScale(MixBetween(s.v.v.from, s.v.v.to, u));
  }
}

// The kinds whose write runs game code (a setter), which may call back into the engine.
template <detail::TweenKind K>
constexpr bool kCallsOut = K == detail::TweenKind::Float || K == detail::TweenKind::Vector;

}  // namespace

template <detail::TweenKind K, int E, bool Targeted>
std::size_t TweenEngine::StepRun(Hot** const list, std::size_t read, const std::size_t count, std::size_t& written,
                                 const float deltaSeconds) {
  const Hot& first = *list[read];
  const Ease ease = E == kRunEase ? first.ease : static_cast<Ease>(E);
  // The run keeps the first tween's direction and whether its overshoot is the default, so neither
  // is asked per tween: with the kind, the ease, having a target or not, and being plain (started,
  // playing, not paused or waiting, no OnUpdate), they make one word to compare. A hole in the list
  // (a tween taken out mid-walk) never matches.
  const uint16_t shared = first.flags & (flag::kBackwards | flag::kCustomOvershoot);
  const bool backwards = shared & flag::kBackwards;
  const bool custom = shared & flag::kCustomOvershoot;
  const uint64_t mask = detail::PlainWordOf(
      kPlainMask | flag::kBackwards | flag::kCustomOvershoot | flag::kTargeted, 0xff, 0xff, 0xff);
  const uint64_t plain =
      detail::PlainWordOf(flag::kStarted | shared | (Targeted ? flag::kTargeted : 0), static_cast<uint8_t>(K),
                          static_cast<uint8_t>(ease), static_cast<uint8_t>(State::Playing));
  // The kept tweens move down over the dead ones before them; a run that only steps tweens keeps the
  // distance, and with no dead tween yet this frame (the usual case) nothing moves at all.
  std::size_t write = written;
  const std::size_t shift = read - write;
  for (; read < count; ++read) {
    Hot* const slot = list[read];
    Hot& s = *slot;
    const float position = s.position + deltaSeconds;
    if ((detail::PlainWord(s) & mask) != plain || !(position < s.endGuard)) break;
    Object* target = nullptr;
    if constexpr (Targeted) {
      if (!(target = ObjectTable::Find(s.target))) break;
      if (read + kTargetAhead < count) PrefetchTarget(list[read + kTargetAhead]->target);
    }
    if constexpr (kCallsOut<K>) {
      walkRead_ = read;
      walkWrite_ = write;
    }
    s.position = position;
    const float t = backwards ? 1 - position * s.invDuration : position * s.invDuration;
    const float overshoot = custom ? warm(s.index).overshoot : kDefaultOvershoot;
    float u;
    if constexpr (E == kRunEase)
      u = detail::EaseWithin(ease, t, overshoot);
    else
      detail::EaseInPlace(static_cast<Ease>(E), t, overshoot, u);
    WritePlain<K>(s, [this, &s]() -> auto& { return setter(s.index); }, target, u);
    if constexpr (kCallsOut<K>) {
      if (s.state == State::Dead) {  // its own setter killed it
        Recycle(s.index);
        continue;
      }
      list[write++] = slot;
    } else if (shift != 0) {
      list[read - shift] = slot;
    }
  }
  written = kCallsOut<K> ? write : read - shift;
  return read;
}

template <detail::TweenKind K, bool Targeted>
std::size_t TweenEngine::StepRunEased(Ease ease, Hot** list, std::size_t read, std::size_t count, std::size_t& write,
                                      float deltaSeconds) {
#define PLATFORM_TWEEN_RUN(E) \
  case E: return StepRun<K, static_cast<int>(E), Targeted>(list, read, count, write, deltaSeconds);
  switch (ease) {
    PLATFORM_TWEEN_RUN(Ease::Linear)
    PLATFORM_TWEEN_RUN(Ease::InQuad)
    PLATFORM_TWEEN_RUN(Ease::OutQuad)
    PLATFORM_TWEEN_RUN(Ease::InOutQuad)
    PLATFORM_TWEEN_RUN(Ease::InCubic)
    PLATFORM_TWEEN_RUN(Ease::OutCubic)
    PLATFORM_TWEEN_RUN(Ease::InOutCubic)
    PLATFORM_TWEEN_RUN(Ease::InBack)
    PLATFORM_TWEEN_RUN(Ease::OutBack)
    PLATFORM_TWEEN_RUN(Ease::InOutBack)
    default: return StepRun<K, kRunEase, Targeted>(list, read, count, write, deltaSeconds);
  }
#undef PLATFORM_TWEEN_RUN
}

std::size_t TweenEngine::StepRunOf(const Hot& first, Hot** list, std::size_t read, std::size_t count, std::size_t& write,
                                   float deltaSeconds) {
  const bool targeted = first.flags & flag::kTargeted;
  // Straight floats and transforms get a loop per cheap curve; through a setter the call outweighs
  // choosing the curve per step.
  switch (first.kind) {
    case Kind::FloatDirect:
      return targeted ? StepRunEased<Kind::FloatDirect, true>(first.ease, list, read, count, write, deltaSeconds)
                      : StepRunEased<Kind::FloatDirect, false>(first.ease, list, read, count, write, deltaSeconds);
    case Kind::Float:
      return targeted ? StepRun<Kind::Float, kRunEase, true>(list, read, count, write, deltaSeconds)
                      : StepRun<Kind::Float, kRunEase, false>(list, read, count, write, deltaSeconds);
    case Kind::Vector:
      return targeted ? StepRun<Kind::Vector, kRunEase, true>(list, read, count, write, deltaSeconds)
                      : StepRun<Kind::Vector, kRunEase, false>(list, read, count, write, deltaSeconds);
    case Kind::Position: return StepRunEased<Kind::Position, true>(first.ease, list, read, count, write, deltaSeconds);
    case Kind::LocalPosition:
      return StepRunEased<Kind::LocalPosition, true>(first.ease, list, read, count, write, deltaSeconds);
    case Kind::Scale: return StepRunEased<Kind::Scale, true>(first.ease, list, read, count, write, deltaSeconds);
    default: return read;
  }
}

void TweenEngine::Update(float deltaSeconds) {
  if (walking_) return;  // called from a tween callback: the walk in progress has this frame
  walking_ = true;
  // The list neither grows nor moves during the walk (new tweens go to pending_), so its bounds can
  // be held here; the positions are published before anything that may call back into the engine.
  Hot** const list = active_.data();
  const std::size_t count = active_.size();
  std::size_t write = 0;
  for (std::size_t read = 0; read < count;) {
    Hot* const slot = list[read];
    if (slot == &hole_) {
      ++read;
      continue;
    }
    // Consecutive plain steps of one kind and ease (most of the list, usually) go through a loop
    // made for that kind; it stops at the first tween it cannot step, which the code below takes.
    if (const std::size_t end = StepRunOf(*slot, list, read, count, write, deltaSeconds); end != read) {
      read = end;
      continue;
    }
    Hot& s = *slot;
    if (s.state == State::Playing) {
      walkRead_ = read;
      walkWrite_ = write;
      const float position = s.position + deltaSeconds;
      // The other plain steps: a started tween between its ends, with nothing to run but its setter.
      if ((s.flags & kPlainMask) == flag::kStarted && position < s.endGuard && s.kind < Kind::Sequence &&
          !TargetGone(s)) [[likely]] {
        s.position = position;
        ApplyValue(s, setter(s.index), cold(s.index).path,
                   detail::EaseWithin(s.ease, LoopTime(s, position * s.invDuration), Overshoot(s)));
      } else if (!(s.flags & flag::kPaused)) {
        Advance(s.index, deltaSeconds);
      }
    }
    ++read;
    if (s.state == State::Dead) {
      Recycle(s.index);
      continue;
    }
    list[write++] = slot;
  }
  active_.resize(write);
  walkRead_ = walkWrite_ = 0;
  walking_ = false;
  if (!pending_.empty()) {
    active_.insert(active_.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }
}

void TweenEngine::Advance(uint32_t i, float seconds) {
  if (hot(i).kind == Kind::Sequence)
    AdvanceSequence(i, seconds);
  else
    AdvanceValue(i, seconds);
}

void TweenEngine::AdvanceValue(uint32_t i, float seconds) {
  Hot& s = hot(i);
  Warm& w = warm(i);
  const uint16_t epoch = w.epoch;
  if (s.flags & flag::kDelaying) {
    if (TargetGone(s)) {  // no need to wait out the delay to know
      KillNow(Root(i));
      return;
    }
    w.delayLeft -= seconds;
    if (w.delayLeft > detail::kTimeEpsilon) return;
    seconds = std::max(-w.delayLeft, 0.0f);
    SetDelayLeft(i, 0);
  }
  if (!(s.flags & flag::kStarted) && !Startup(i)) return;

  bool finished = false;
  s.position += seconds;
  if (s.position >= s.endGuard) {
    const bool incremental = s.loopType == LoopType::Incremental;
    if (w.duration <= 0) {  // no length: it ends at its first step, whatever its loops
      SetLoopsDone(i, std::max(w.loops - 1, 0));
      if (incremental && w.loopsDone > 0) Shift(i, w.loopsDone);
      s.position = 0;
      finished = true;
    } else {
      const float wraps = std::floor((s.position + detail::kTimeEpsilon) / w.duration);
      if (w.loops >= 0 && wraps >= static_cast<float>(w.loops - w.loopsDone)) {
        if (incremental && w.loops - 1 > w.loopsDone) Shift(i, w.loops - 1 - w.loopsDone);
        SetLoopsDone(i, w.loops - 1);
        s.position = w.duration;
        finished = true;
      } else {
        const int n = static_cast<int>(wraps);
        s.position = std::max(s.position - wraps * w.duration, 0.0f);
        if (s.position >= w.duration) s.position = 0;
        if (incremental) Shift(i, n);
        SetLoopsDone(i, w.loopsDone + n);
      }
    }
  }
  if (!Apply(i)) return;
  if (s.flags & flag::kHasUpdate) {
    FireUpdate(i);
    if (w.epoch != epoch || s.state != State::Playing) return;
  }
  if (finished) Finish(i);
}

void TweenEngine::Finish(uint32_t i) {
  Hot& s = hot(i);
  if (s.flags & flag::kNested) {
    s.flags |= flag::kPassDone;
    FireComplete(i);
    return;
  }
  s.state = State::Completed;
  FireComplete(i);
  // The callback may have restarted or killed it; only a tween still complete is discarded.
  if (s.state == State::Completed && (s.flags & flag::kAutoKill)) KillNow(i);
}

bool TweenEngine::Startup(uint32_t i) {
  Hot& s = hot(i);
  if (TargetGone(s)) {
    KillNow(Root(i));
    return false;
  }
  CaptureFrom(i);
  if (s.flags & flag::kSpeedBased) ResolveSpeed(i);
  if (s.flags & flag::kRelative) {
    switch (s.kind) {
      case Kind::Float: case Kind::FloatDirect: case Kind::PositionAxis: case Kind::LocalPositionAxis:
        s.v.f.to += s.v.f.from;
        break;
      case Kind::Int: s.v.i.to += s.v.i.from; break;
      case Kind::Vector: case Kind::Position: case Kind::LocalPosition: case Kind::Scale:
      case Kind::EulerRotation: case Kind::LocalEulerRotation:
        s.v.v.to += s.v.v.from;
        break;
      case Kind::Quaternion: case Kind::Rotation: case Kind::LocalRotation: s.v.q.to = s.v.q.from * s.v.q.to; break;
      case Kind::Jump: case Kind::LocalJump: s.v.jump.to += s.v.jump.from; break;
      default: break;
    }
  }
  s.flags |= flag::kStarted;
  return true;
}

void TweenEngine::CaptureFrom(uint32_t i) {
  Hot& s = hot(i);
  Cold& c = cold(i);
  Transform* t = detail::IsTransformKind(s.kind) ? TransformOf(s) : nullptr;
  const bool given = s.flags & flag::kHasFrom;
  switch (s.kind) {
    case Kind::Float: if (!given) c.get(&s.v.f.from); break;
    case Kind::FloatDirect: if (!given) s.v.f.from = *s.v.f.out; break;
    case Kind::Int: if (!given) c.get(&s.v.i.from); break;
    case Kind::Vector: if (!given) c.get(&s.v.v.from); break;
    case Kind::Quaternion: if (!given) c.get(&s.v.q.from); break;
    case Kind::Position: s.v.v.from = t->Position(); break;
    case Kind::LocalPosition: s.v.v.from = t->LocalPosition(); break;
    case Kind::PositionAxis: s.v.f.from = t->Position()[s.axis]; break;
    case Kind::LocalPositionAxis: s.v.f.from = t->LocalPosition()[s.axis]; break;
    case Kind::Scale: s.v.v.from = t->LocalScale(); break;
    case Kind::Rotation: s.v.q.from = t->Rotation(); break;
    case Kind::LocalRotation: s.v.q.from = t->LocalRotation(); break;
    case Kind::EulerRotation: s.v.v.from = t->EulerAngles(); break;
    case Kind::LocalEulerRotation: s.v.v.from = t->LocalEulerAngles(); break;
    case Kind::PunchScale: s.v.punch.base = t->LocalScale(); break;
    case Kind::Jump: s.v.jump.from = t->Position(); break;
    case Kind::LocalJump: s.v.jump.from = t->LocalPosition(); break;
    case Kind::Path: if (c.path) c.path->Build(t->Position()); break;
    case Kind::Sequence: case Kind::Callback: break;
  }
}

float TweenEngine::Distance(uint32_t i) const {
  const Hot& s = hot(i);
  // Before the start a relative end value is the offset itself.
  const bool offset = (s.flags & flag::kRelative) && !(s.flags & flag::kStarted);
  switch (s.kind) {
    case Kind::Float: case Kind::FloatDirect: case Kind::PositionAxis: case Kind::LocalPositionAxis:
      return std::abs(offset ? s.v.f.to : s.v.f.to - s.v.f.from);
    case Kind::Int:
      return std::abs(static_cast<float>(offset ? s.v.i.to : s.v.i.to - s.v.i.from));
    case Kind::Vector: case Kind::Position: case Kind::LocalPosition: case Kind::Scale:
    case Kind::EulerRotation: case Kind::LocalEulerRotation:
      return glm::length(offset ? s.v.v.to : s.v.v.to - s.v.v.from);
    case Kind::Quaternion: case Kind::Rotation: case Kind::LocalRotation:
      return math::Angle(offset ? Quat(1, 0, 0, 0) : s.v.q.from, s.v.q.to);
    case Kind::Jump: case Kind::LocalJump:
      return glm::length(offset ? s.v.jump.to : s.v.jump.to - s.v.jump.from);
    case Kind::PunchScale: return glm::length(s.v.punch.punch);
    case Kind::Path: return cold(i).path ? cold(i).path->Length() : 0;
    case Kind::Sequence: case Kind::Callback: return 0;
  }
  return 0;
}

void TweenEngine::ResolveSpeed(uint32_t i) {
  Hot& s = hot(i);
  const float speed = warm(i).duration;
  SetDuration(i, speed > 0 ? Distance(i) / speed : 0);
  s.flags &= ~flag::kSpeedBased;
}

bool TweenEngine::Apply(uint32_t i) {
  Hot& s = hot(i);
  if (TargetGone(s)) {
    KillNow(Root(i));
    return false;
  }
  const float t = LoopTime(s, s.position >= warm(i).duration ? 1 : s.position * s.invDuration);  // the end exactly
  ApplyValue(s, setter(i), cold(i).path, detail::EaseCurve(s.ease, t, Overshoot(s)));
  return true;
}

void TweenEngine::ApplyProgress(uint32_t i, float u) {
  ApplyValue(hot(i), setter(i), cold(i).path, u);
}

void TweenEngine::Shift(uint32_t i, int times) {
  Hot& s = hot(i);
  const float n = static_cast<float>(times);
  switch (s.kind) {
    case Kind::Float: case Kind::FloatDirect: case Kind::PositionAxis: case Kind::LocalPositionAxis: {
      const float d = (s.v.f.to - s.v.f.from) * n;
      s.v.f.from += d;
      s.v.f.to += d;
      break;
    }
    case Kind::Int: {
      const int32_t d = (s.v.i.to - s.v.i.from) * times;
      s.v.i.from += d;
      s.v.i.to += d;
      break;
    }
    case Kind::Vector: case Kind::Position: case Kind::LocalPosition: case Kind::Scale:
    case Kind::EulerRotation: case Kind::LocalEulerRotation: {
      const Vec3 d = (s.v.v.to - s.v.v.from) * n;
      s.v.v.from += d;
      s.v.v.to += d;
      break;
    }
    default: break;  // the others restart
  }
}

}  // namespace platform
