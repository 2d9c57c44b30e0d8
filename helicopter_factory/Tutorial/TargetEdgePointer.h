#pragma once

#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

/// A pointer on the screen's edge towards the guide's target while the target is out of the picture
/// (or inside the margin at its edges), where the arrow on the worker cannot show the way on its own;
/// hidden while the target shows and once the guide has finished. On a screen canvas; the pointer
/// object is an image that points right at its authored rotation.
class TargetEdgePointer : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("guide", guide);
    v("pointer", pointer);
    v("margin", margin, platform::Range{0, 10000});
  }

  /// After the camera has moved.
  void OnLateUpdate() override;
  bool Showing() const;

 private:
  platform::Ref<TutorialTargetUpdater> guide;
  platform::Ref<platform::GameObject> pointer;
  /// Distance from the safe area's edges, in the interface's units (scaled with it), inside which a
  /// target counts as out of the picture and where the pointer sits.
  float margin = 56;
};
