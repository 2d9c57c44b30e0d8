#pragma once

#include <cmath>

#include "platform/tween/Ease.h"

// The easing formulas, inline so that the tween walk evaluates them without a call. Everyone else
// uses EaseValue.
namespace platform::detail {

inline constexpr float kEasePi = 3.14159265358979323846f;

inline float BounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The polynomial families share one shape: In is t^n, Out mirrors it, InOut joins the two halves.
inline float PowIn(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}
inline float PowOut(float t, int n) { return 1 - PowIn(1 - t, n); }
inline float PowInOut(float t, int n) {
  return t < 0.5f ? PowIn(2 * t, n) / 2 : 1 - PowIn(2 - 2 * t, n) / 2;
}

inline float BackIn(float t, float s) { return t * t * ((s + 1) * t - s); }
inline float BackOut(float t, float s) {
  const float u = t - 1;
  return 1 + u * u * ((s + 1) * u + s);
}
inline float BackInOut(float t, float s) {
  const float c = s * 1.525f;
  const float u = 2 * t;
  if (u < 1) return u * u * ((c + 1) * u - c) / 2;
  const float v = u - 2;
  return (v * v * ((c + 1) * v + c) + 2) / 2;
}

/// The curves cheap enough for the tween walk to evaluate in place, for times in [0, 1) (no clamping,
/// ends not forced): sets `out` and returns true, or returns false for the others.
[[gnu::always_inline]] inline bool EaseInPlace(Ease ease, float t, float s, float& out) {
  switch (ease) {
    case Ease::Linear: out = t; return true;
    case Ease::InQuad: out = t * t; return true;
    case Ease::OutQuad: out = 1 - (1 - t) * (1 - t); return true;
    case Ease::InOutQuad: out = PowInOut(t, 2); return true;
    case Ease::InCubic: out = PowIn(t, 3); return true;
    case Ease::OutCubic: out = PowOut(t, 3); return true;
    case Ease::InOutCubic: out = PowInOut(t, 3); return true;
    case Ease::InBack: out = BackIn(t, s); return true;
    case Ease::OutBack: out = BackOut(t, s); return true;
    case Ease::InOutBack: out = BackInOut(t, s); return true;
    default: return false;
  }
}

/// Every curve, with time clamped and the ends exact.
[[gnu::always_inline]] inline float EaseCurve(Ease ease, float t, float s) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (float v; EaseInPlace(ease, t, s, v)) return v;
  switch (ease) {
    case Ease::Linear: case Ease::InQuad: case Ease::OutQuad: case Ease::InOutQuad: case Ease::InCubic:
    case Ease::OutCubic: case Ease::InOutCubic: case Ease::InBack: case Ease::OutBack: case Ease::InOutBack:
      break;  // in place, above

    case Ease::InSine: return 1 - std::cos(t * kEasePi / 2);
    case Ease::OutSine: return std::sin(t * kEasePi / 2);
    case Ease::InOutSine: return -(std::cos(kEasePi * t) - 1) / 2;

    case Ease::InQuart: return PowIn(t, 4);
    case Ease::OutQuart: return PowOut(t, 4);
    case Ease::InOutQuart: return PowInOut(t, 4);
    case Ease::InQuint: return PowIn(t, 5);
    case Ease::OutQuint: return PowOut(t, 5);
    case Ease::InOutQuint: return PowInOut(t, 5);

    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;

    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;

    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kEasePi / 3));
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kEasePi / 3)) + 1;
    case Ease::InOutElastic: {
      const float w = std::sin((20 * t - 11.125f) * (2 * kEasePi / 4.5f));
      return t < 0.5f ? -std::exp2(20 * t - 10) * w / 2 : std::exp2(10 - 20 * t) * w / 2 + 1;
    }

    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  return t;
}

/// The tween walk's evaluation, for times in [0, 1): the cheap curves in place, the others cost a call.
[[gnu::always_inline]] inline float EaseWithin(Ease ease, float t, float s) {
  if (float v; EaseInPlace(ease, t, s, v)) return v;
  return EaseValue(ease, t, s);
}

}  // namespace platform::detail
