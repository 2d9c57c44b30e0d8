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

// The kinds that turn or follow a curve: out of the walk's way.
[[gnu::noinline]] void ApplyShaped(detail::TweenHot& s, const PathCurve& path, float u) {
  using Kind = detail::TweenKind;
  auto* t = static_cast<Transform*>(s.object);
  switch (s.kind) {
    case Kind::Quaternion: {
      const Quat x = SlerpUnclamped(s.v.q.from, s.v.q.to, u);
      s.set({x.x, x.y, x.z, x.w});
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
      const detail::PathValues& p = s.v.path;
      const Vec3 here = path.PointAt(u);
      t->SetPosition(here);
      if (p.lookAhead >= 0) {
        Vec3 ahead = path.PointAt(std::min(u + p.lookAhead, 1.0f)) - here;
        if (p.mode == PathMode::TopDown) ahead.y = 0;
        // At the very end nothing lies ahead: keep the last heading.
        if (glm::dot(ahead, ahead) > 1e-12f) t->SetRotation(math::LookRotation(ahead, p.up));
      }
      break;
    }
    default: break;
  }
}

// Writes the value at eased progress `u`. `pathOf` gives the curve of a path tween; only they need it.
template <class PathOf>
[[gnu::always_inline]] inline void ApplyValue(detail::TweenHot& s, PathOf&& pathOf, float u) {
  using Kind = detail::TweenKind;
  auto* t = static_cast<Transform*>(s.object);
  switch (s.kind) {
    case Kind::Float: s.set({Mix(s.v.f.from, s.v.f.to, u), 0, 0, 0}); break;
    case Kind::Int: {
      const int32_t x = u == 1 ? s.v.i.to
                               : s.v.i.from + static_cast<int32_t>(std::lround(static_cast<double>(s.v.i.to - s.v.i.from) * u));
      s.set({std::bit_cast<float>(x), 0, 0, 0});
      break;
    }
    case Kind::Vector: {
      const Vec3 x = Mix(s.v.v.from, s.v.v.to, u);
      s.set({x.x, x.y, x.z, 0});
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
    default: ApplyShaped(s, pathOf(), u); break;
  }
}

// Normalised time `t` of the current loop, forwards or (on a yoyo's way back) backwards.
inline float LoopTime(const detail::TweenHot& s, float t) {
  return s.loopType == LoopType::Yoyo && (s.loopsDone & 1) ? 1 - t : t;
}

}  // namespace

void TweenEngine::Update(float deltaSeconds) {
  if (walking_) return;  // called from a tween callback: the walk in progress has this frame
  walking_ = true;
  // The list neither grows nor moves during the walk (new tweens go to pending_), so its bounds can
  // be held here; the positions are published before anything that may call back into the engine.
  Hot** const list = active_.data();
  const std::size_t count = active_.size();
  std::size_t write = 0;
  constexpr uint16_t kFastMask = flag::kPaused | flag::kStarted | flag::kHasUpdate | flag::kDelaying;
  for (std::size_t read = 0; read < count; ++read) {
    Hot* const slot = list[read];
    if (!slot) continue;
    Hot& s = *slot;
    const uint32_t i = s.index;
    if (s.state == State::Playing) {
      walkRead_ = read;
      walkWrite_ = write;
      const float position = s.position + deltaSeconds;
      // The common step: a started value tween between its ends, with nothing to run but its setter.
      if ((s.flags & kFastMask) == flag::kStarted && position < s.endGuard && s.kind < Kind::Sequence &&
          !TargetGone(s)) [[likely]] {
        s.position = position;
        ApplyValue(s, [this, i]() -> const PathCurve& { return cold(i).path; },
                   detail::EaseWithin(s.ease, LoopTime(s, position * s.invDuration), s.overshoot));
      } else if (!(s.flags & flag::kPaused)) {
        Advance(i, deltaSeconds);
      }
    }
    if (s.state == State::Dead) {
      Recycle(i);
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
  const uint16_t epoch = s.epoch;
  if (s.flags & flag::kDelaying) {
    if (TargetGone(s)) {  // no need to wait out the delay to know
      KillNow(Root(i));
      return;
    }
    s.delayLeft -= seconds;
    if (s.delayLeft > detail::kTimeEpsilon) return;
    seconds = std::max(-s.delayLeft, 0.0f);
    s.SetDelayLeft(0);
  }
  if (!(s.flags & flag::kStarted) && !Startup(i)) return;

  bool finished = false;
  s.position += seconds;
  if (s.position >= s.endGuard) {
    const bool incremental = s.loopType == LoopType::Incremental;
    if (s.duration <= 0) {  // no length: it ends at its first step, whatever its loops
      s.loopsDone = std::max(s.loops - 1, 0);
      if (incremental && s.loopsDone > 0) Shift(i, s.loopsDone);
      s.position = 0;
      finished = true;
    } else {
      const float wraps = std::floor((s.position + detail::kTimeEpsilon) / s.duration);
      if (s.loops >= 0 && wraps >= static_cast<float>(s.loops - s.loopsDone)) {
        if (incremental && s.loops - 1 > s.loopsDone) Shift(i, s.loops - 1 - s.loopsDone);
        s.loopsDone = s.loops - 1;
        s.position = s.duration;
        finished = true;
      } else {
        const int n = static_cast<int>(wraps);
        s.position = std::max(s.position - wraps * s.duration, 0.0f);
        if (s.position >= s.duration) s.position = 0;
        if (incremental) Shift(i, n);
        s.loopsDone += n;
      }
    }
  }
  if (!Apply(i)) return;
  if (s.flags & flag::kHasUpdate) {
    FireUpdate(i);
    if (s.epoch != epoch || s.state != State::Playing) return;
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
      case Kind::Float: case Kind::PositionAxis: case Kind::LocalPositionAxis: s.v.f.to += s.v.f.from; break;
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
  auto* t = static_cast<Transform*>(s.object);
  const bool given = s.flags & flag::kHasFrom;
  switch (s.kind) {
    case Kind::Float: if (!given) c.get(&s.v.f.from); break;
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
    case Kind::Path: c.path.Build(t->Position()); break;
    case Kind::Sequence: case Kind::Callback: break;
  }
}

float TweenEngine::Distance(uint32_t i) const {
  const Hot& s = hot(i);
  // Before the start a relative end value is the offset itself.
  const bool offset = (s.flags & flag::kRelative) && !(s.flags & flag::kStarted);
  switch (s.kind) {
    case Kind::Float: case Kind::PositionAxis: case Kind::LocalPositionAxis:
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
    case Kind::Path: return cold(i).path.Length();
    case Kind::Sequence: case Kind::Callback: return 0;
  }
  return 0;
}

void TweenEngine::ResolveSpeed(uint32_t i) {
  Hot& s = hot(i);
  const float speed = s.duration;
  s.SetDuration(speed > 0 ? Distance(i) / speed : 0);
  s.flags &= ~flag::kSpeedBased;
}

bool TweenEngine::Apply(uint32_t i) {
  Hot& s = hot(i);
  if (TargetGone(s)) {
    KillNow(Root(i));
    return false;
  }
  const float t = LoopTime(s, s.position >= s.duration ? 1 : s.position * s.invDuration);  // the end exactly
  ApplyValue(s, [this, i]() -> const PathCurve& { return cold(i).path; }, detail::EaseCurve(s.ease, t, s.overshoot));
  return true;
}

void TweenEngine::ApplyProgress(uint32_t i, float u) {
  ApplyValue(hot(i), [this, i]() -> const PathCurve& { return cold(i).path; }, u);
}

void TweenEngine::Shift(uint32_t i, int times) {
  Hot& s = hot(i);
  const float n = static_cast<float>(times);
  switch (s.kind) {
    case Kind::Float: case Kind::PositionAxis: case Kind::LocalPositionAxis: {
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
