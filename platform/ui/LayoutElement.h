#pragma once

#include "platform/core/Range.h"
#include "platform/scene/Component.h"

namespace platform {

/// What an element asks of the layout group that places it. Negative values are unset: the group then
/// uses the element's current size (or, for a nested group, the size its children need).
class LayoutElement final : public Component {
 public:
  /// Left out of its group's layout altogether; the group neither moves nor sizes it.
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }
  float MinWidth() const { return minWidth_; }
  float MinHeight() const { return minHeight_; }
  float PreferredWidth() const { return preferredWidth_; }
  float PreferredHeight() const { return preferredHeight_; }
  /// Share of the space left over when the group controls its children's sizes.
  float FlexibleWidth() const { return flexibleWidth_; }
  float FlexibleHeight() const { return flexibleHeight_; }
  void SetMinSize(float width, float height) {
    minWidth_ = width;
    minHeight_ = height;
  }
  void SetPreferredSize(float width, float height) {
    preferredWidth_ = width;
    preferredHeight_ = height;
  }
  void SetFlexible(float width, float height) {
    flexibleWidth_ = width;
    flexibleHeight_ = height;
  }

  template <class V>
  void Fields(V& v) {
    v("ignoreLayout", ignoreLayout_);
    v("minWidth", minWidth_, Range{-1, 100000});
    v("minHeight", minHeight_, Range{-1, 100000});
    v("preferredWidth", preferredWidth_, Range{-1, 100000});
    v("preferredHeight", preferredHeight_, Range{-1, 100000});
    v("flexibleWidth", flexibleWidth_, Range{-1, 100000});
    v("flexibleHeight", flexibleHeight_, Range{-1, 100000});
  }

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1;
  float minHeight_ = -1;
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;
  float flexibleWidth_ = -1;
  float flexibleHeight_ = -1;
};

}  // namespace platform
