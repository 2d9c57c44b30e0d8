/*
 * Turns requests for motion into engine slots and hands back handles to them. A transform shortcut
 * takes a slot already bound to its transform, then a small fill function writes the end value and
 * any extra settings into the slot's hot record. Value tweens do the same with typed start and end
 * values and the callables that read and write them. Group calls hold no list of their own: the
 * engine collects the matching tweens and acts on those. The current engine is looked up afresh on
 * each call, and without one the result is an empty handle, zero or false.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenEngine.h"

namespace platform {

using detail::kNoSlot;
using detail::TweenHot;
using Kind = detail::TweenKind;

// ---------------------------------------------------------------------------------------------
// Transform shortcuts
// ---------------------------------------------------------------------------------------------
TweenHandle Tween::Shortcut(Transform& transform, Kind kind, float seconds, FunctionRef<void(TweenHot&)> fill) {
  TweenEngine* e = TweenEngine::Current();
  if (!e) return {};
  const uint32_t i = e->NewTransformTween(kind, transform, seconds);
  // The fill runs here, before this returns, so callers may pass lambdas that capture their
  // arguments by reference. It comes after NewSlot has set the defaults and can therefore override
  // them.
  fill(e->hot(i));
  return TweenHandle(e->KeyOf(i));
}

TweenHandle Tween::Move(Transform& transform, const Vec3& worldPosition, float seconds) {
  return Shortcut(transform, Kind::Position, seconds, [&](TweenHot& s) { s.v.v.to = worldPosition; });
}

TweenHandle Tween::LocalMove(Transform& transform, const Vec3& localPosition, float seconds) {
  return Shortcut(transform, Kind::LocalPosition, seconds, [&](TweenHot& s) { s.v.v.to = localPosition; });
}

namespace {
// Builds a fill for a single coordinate: MoveY to 5 stores axis 1 and the end value 5. It captures
// by value because the closure outlives this function's parameters.
auto Axis(uint8_t axis, float to) {
  return [axis, to](TweenHot& s) {
    s.axis = axis;
    s.v.f.to = to;
  };
}
}  // namespace

TweenHandle Tween::MoveX(Transform& transform, float worldX, float seconds) {
  return Shortcut(transform, Kind::PositionAxis, seconds, Axis(0, worldX));
}
TweenHandle Tween::MoveY(Transform& transform, float worldY, float seconds) {
  return Shortcut(transform, Kind::PositionAxis, seconds, Axis(1, worldY));
}
TweenHandle Tween::MoveZ(Transform& transform, float worldZ, float seconds) {
  return Shortcut(transform, Kind::PositionAxis, seconds, Axis(2, worldZ));
}
TweenHandle Tween::LocalMoveX(Transform& transform, float localX, float seconds) {
  return Shortcut(transform, Kind::LocalPositionAxis, seconds, Axis(0, localX));
}
TweenHandle Tween::LocalMoveY(Transform& transform, float localY, float seconds) {
  return Shortcut(transform, Kind::LocalPositionAxis, seconds, Axis(1, localY));
}
TweenHandle Tween::LocalMoveZ(Transform& transform, float localZ, float seconds) {
  return Shortcut(transform, Kind::LocalPositionAxis, seconds, Axis(2, localZ));
}

namespace {
// Has to agree with RotationTo, which writes Euler angles for Beyond360 and a quaternion
// otherwise. If the two chose differently, the end value would go into a member that the kind does
// not use.
Kind RotationKind(RotateMode mode, bool local) {
  if (mode == RotateMode::Beyond360) return local ? Kind::LocalEulerRotation : Kind::EulerRotation;
  return local ? Kind::LocalRotation : Kind::Rotation;
}
// Beyond360 runs the angles themselves; Shortest runs between orientations.
auto RotationTo(RotateMode mode, const Vec3& eulerDegrees) {
  return [mode, eulerDegrees](TweenHot& s) {
    // An orientation keeps no count of full turns: 370 degrees about one axis is the same
    // orientation as 10. The raw angles are stored here so that the extra turn survives.
    if (mode == RotateMode::Beyond360)
      s.v.v.to = eulerDegrees;
    else
      s.v.q.to = math::Euler(eulerDegrees);
  };
}
}  // namespace

TweenHandle Tween::Rotate(Transform& transform, const Vec3& eulerDegrees, float seconds, RotateMode mode) {
  return Shortcut(transform, RotationKind(mode, false), seconds, RotationTo(mode, eulerDegrees));
}

TweenHandle Tween::LocalRotate(Transform& transform, const Vec3& eulerDegrees, float seconds, RotateMode mode) {
  return Shortcut(transform, RotationKind(mode, true), seconds, RotationTo(mode, eulerDegrees));
}

TweenHandle Tween::Scale(Transform& transform, const Vec3& localScale, float seconds) {
  return Shortcut(transform, Kind::Scale, seconds, [&](TweenHot& s) { s.v.v.to = localScale; });
}

TweenHandle Tween::PunchScale(Transform& transform, const Vec3& punch, float seconds, int vibrato, float elasticity) {
  return Shortcut(transform, Kind::PunchScale, seconds, [&](TweenHot& s) {
    s.v.punch.punch = punch;
    // A vibrato of 0 or -3 becomes 1. Below, an elasticity of 1.5 becomes 1 and one of -0.2
    // becomes 0.
    s.v.punch.vibrato = static_cast<float>(std::max(vibrato, 1));
    s.v.punch.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  });
}

namespace {
// Wraps a jump tween that has already been made. The target is set on the sequence itself, so a
// group call by target matches it directly and need not search its children.
Sequence JumpSequence(TweenHandle jump, Transform& transform) {
  Sequence sequence = Sequence::Create();
  sequence.SetTarget(transform).Append(jump);
  return sequence;
}
// Captures copies, as the closure is used after this function has returned. The ease it sets
// replaces the default that NewSlot has just written.
auto JumpTo(const Vec3& end, float power, int count) {
  return [end, power, count](TweenHot& s) {
    s.ease = Ease::Linear;  // the horizontal motion runs evenly
    s.v.jump.to = end;
    s.v.jump.power = power;
    // A count of zero or less still gives one jump.
    s.v.jump.count = std::max(count, 1);
  };
}
}  // namespace

Sequence Tween::Jump(Transform& transform, const Vec3& worldEnd, float jumpPower, int jumpCount, float seconds) {
  return JumpSequence(Shortcut(transform, Kind::Jump, seconds, JumpTo(worldEnd, jumpPower, jumpCount)), transform);
}

Sequence Tween::LocalJump(Transform& transform, const Vec3& localEnd, float jumpPower, int jumpCount, float seconds) {
  return JumpSequence(Shortcut(transform, Kind::LocalJump, seconds, JumpTo(localEnd, jumpPower, jumpCount)), transform);
}

TweenHandle Tween::MovePath(Transform& transform, std::span<const Vec3> worldPoints, float seconds,
                            const PathOptions& options) {
  // The fill sees just the hot record, which takes the options. The waypoints need the slot index,
  // so they follow once the handle exists.
  TweenHandle handle = Shortcut(transform, Kind::Path, seconds, [&](TweenHot& s) {
    s.v.path.up = options.up;
    s.v.path.lookAhead = options.lookAhead;
    s.v.path.mode = options.mode;
  });
  TweenEngine* e;
  // Lookup sets e even when it finds nothing, and then e may be null. It may be used only when the
  // result is a real slot, which also covers the empty handle from a missing engine.
  const uint32_t i = TweenEngine::Lookup(handle.Key(), e);
  if (i != kNoSlot) e->LendPath(i, worldPoints.size(), options.resolution).SetWaypoints(worldPoints, options.type, options.resolution);
  return handle;
}

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------
TweenHandle Tween::Value(ValueType type, GetFn getter, SetFn setter, const void* from, const void* to, float seconds) {
  // The start and end arrive untyped and are copied into the slot during this call, so the
  // templates may pass addresses of their own parameters. The end must not be null; a null start
  // means that the getter supplies it.
  TweenEngine* e = TweenEngine::Current();
  if (!e) return {};
  // Indexed by ValueType, so the entries must stay in the order Float, Int, Vec3, Quat.
  static constexpr Kind kKinds[] = {Kind::Float, Kind::Int, Kind::Vector, Kind::Quaternion};
  const uint32_t i = e->NewSlot(kKinds[static_cast<int>(type)], seconds);
  TweenHot& s = e->hot(i);
  switch (type) {
    case ValueType::Float:
      // The last member stays null because this tween writes through a setter; Direct puts the
      // address of its float there.
      s.v.f = {from ? *static_cast<const float*>(from) : 0, *static_cast<const float*>(to), nullptr};
      break;
    case ValueType::Int:
      s.v.i = {from ? *static_cast<const int*>(from) : 0, *static_cast<const int*>(to)};
      break;
    case ValueType::Vec3:
      s.v.v = {from ? *static_cast<const Vec3*>(from) : Vec3(0), *static_cast<const Vec3*>(to)};
      break;
    case ValueType::Quat:
      // Quat takes w first, so the placeholder start is the identity rotation.
      s.v.q = {from ? *static_cast<const Quat*>(from) : Quat(1, 0, 0, 0), *static_cast<const Quat*>(to)};
      break;
  }
  // Tells a given start from the placeholder written above; a real start of 0 would otherwise look
  // the same.
  if (from) s.flags |= detail::flag::kHasFrom;
  e->cold(i).get = std::move(getter);
  e->setter(i) = std::move(setter);
  return TweenHandle(e->KeyOf(i));
}

TweenHandle Tween::Direct(float& value, const float* from, float to, float seconds) {
  TweenEngine* e = TweenEngine::Current();
  if (!e) return {};
  const uint32_t i = e->NewSlot(Kind::FloatDirect, seconds);
  TweenHot& s = e->hot(i);
  // No callables are installed: the stored address serves both for reading the start and for
  // writing the steps.
  s.v.f = {from ? *from : 0, to, &value};
  if (from) s.flags |= detail::flag::kHasFrom;
  return TweenHandle(e->KeyOf(i));
}

TweenHandle Tween::FloatTo(float& value, float to, float seconds) { return Direct(value, nullptr, to, seconds); }

TweenHandle Tween::FloatFromTo(float& value, float from, float to, float seconds) {
  return Direct(value, &from, to, seconds);
}

// ---------------------------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------------------------
int Tween::KillByTarget(const Object& target) {
  TweenEngine* e = TweenEngine::Current();
  // The null id leaves the target as the sole test in Matches.
  return e ? e->ForGroup(target.Id(), nullptr, TweenEngine::GroupAction::Kill) : 0;
}
int Tween::CompleteByTarget(const Object& target) {
  TweenEngine* e = TweenEngine::Current();
  // The count includes matching tweens that are completed but still alive, although CompleteNow
  // leaves those as they are.
  return e ? e->ForGroup(target.Id(), nullptr, TweenEngine::GroupAction::Complete) : 0;
}
int Tween::PauseByTarget(const Object& target) {
  TweenEngine* e = TweenEngine::Current();
  return e ? e->ForGroup(target.Id(), nullptr, TweenEngine::GroupAction::Pause) : 0;
}
int Tween::PlayByTarget(const Object& target) {
  TweenEngine* e = TweenEngine::Current();
  return e ? e->ForGroup(target.Id(), nullptr, TweenEngine::GroupAction::Play) : 0;
}
int Tween::RestartByTarget(const Object& target) {
  TweenEngine* e = TweenEngine::Current();
  // Completed tweens that have not been killed are restarted as well.
  return e ? e->ForGroup(target.Id(), nullptr, TweenEngine::GroupAction::Restart) : 0;
}
int Tween::KillById(TweenId id) {
  TweenEngine* e = TweenEngine::Current();
  // The conditional covers both tests: no engine or an unset id gives 0. Slots begin with a
  // default id, so searching for an unset one could match tweens that were never given any.
  return e && id.IsSet() ? e->ForGroup({}, &id, TweenEngine::GroupAction::Kill) : 0;
}
int Tween::CompleteById(TweenId id) {
  TweenEngine* e = TweenEngine::Current();
  return e && id.IsSet() ? e->ForGroup({}, &id, TweenEngine::GroupAction::Complete) : 0;
}
int Tween::PauseById(TweenId id) {
  TweenEngine* e = TweenEngine::Current();
  return e && id.IsSet() ? e->ForGroup({}, &id, TweenEngine::GroupAction::Pause) : 0;
}
int Tween::PlayById(TweenId id) {
  TweenEngine* e = TweenEngine::Current();
  return e && id.IsSet() ? e->ForGroup({}, &id, TweenEngine::GroupAction::Play) : 0;
}
int Tween::RestartById(TweenId id) {
  TweenEngine* e = TweenEngine::Current();
  return e && id.IsSet() ? e->ForGroup({}, &id, TweenEngine::GroupAction::Restart) : 0;
}

int Tween::KillEverything() {
  TweenEngine* e = TweenEngine::Current();
  // With neither a target nor an id, Matches accepts every tween it is asked about.
  return e ? e->ForGroup({}, nullptr, TweenEngine::GroupAction::Kill) : 0;
}

bool Tween::IsTweening(const Object& target) {
  TweenEngine* e = TweenEngine::Current();
  // Count changes nothing. Paused tweens and completed ones that are still alive count too.
  return e && e->ForGroup(target.Id(), nullptr, TweenEngine::GroupAction::Count) > 0;
}

}  // namespace platform
