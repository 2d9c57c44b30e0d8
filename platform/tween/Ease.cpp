/*
 * Wraps the inlined curve formulas in one ordinary callable function.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/EaseCurves.h"

namespace platform {

float EaseValue(Ease ease, float t, float overshoot) { return detail::EaseCurve(ease, t, overshoot); }

}  // namespace platform
