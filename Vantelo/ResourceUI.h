#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Image.h"

namespace Vantelo {

class RuntimeResourceUIVariable;

/// The money icon on the screen: registers itself in its slot while active and pulses when income
/// lands in it.
class ResourceUI : public platform::Component {
 public:
  /// The image that pulses.
  platform::Ref<platform::Image> ResourceImageScalable;

  template <class V>
  void Fields(V& v) {
    v("ResourceImageScalable", ResourceImageScalable);
    v("_runtimeResourceUIVariable", _runtimeResourceUIVariable);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Plays the pulse from its start, also when it is still running.
  void PlayResourceImageEffect();

 private:
  platform::Ref<RuntimeResourceUIVariable> _runtimeResourceUIVariable;
  /// Built once, paused and kept after completion, so that it can be replayed without allocating.
  platform::TweenHandle _tween;
};

}  // namespace Vantelo
