#pragma once

#include <cstdint>

#include "platform/data/EnumInfo.h"

namespace platform {

/// The standard easing curves, by their usual names. Each maps normalised time in [0, 1] to
/// progress: 0 at the start, 1 at the end; Back and Elastic leave [0, 1] on the way.
/// Values are stable: data files name them (see the PLATFORM_ENUM below), never by number.
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The ease of a tween that was given none: starts fast, settles softly, never overshoots.
/// Sequences are the exception: they run their own clock linearly (their tweens keep their eases).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The Back curves' overshoot when none is given: about 10% past the end for OutBack.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Progress of `ease` at normalised time `t`. Times outside [0, 1] are clamped, and the ends are
/// exact (0 and 1) for every curve, so a tween always lands on its end value.
/// `overshoot` shapes the Back curves only.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace platform

PLATFORM_ENUM(platform::Ease,
              "Linear",
              "InSine", "OutSine", "InOutSine",
              "InQuad", "OutQuad", "InOutQuad",
              "InCubic", "OutCubic", "InOutCubic",
              "InQuart", "OutQuart", "InOutQuart",
              "InQuint", "OutQuint", "InOutQuint",
              "InExpo", "OutExpo", "InOutExpo",
              "InCirc", "OutCirc", "InOutCirc",
              "InBack", "OutBack", "InOutBack",
              "InElastic", "OutElastic", "InOutElastic",
              "InBounce", "OutBounce", "InOutBounce");
