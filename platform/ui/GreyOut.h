#pragma once

#include "platform/scene/Component.h"

namespace platform {

/// Draws the graphics of its object and of everything below it greyed while set: a price the money
/// cannot pay, a choice not open yet. A button whose own flag is off is drawn so without one.
class GreyOut final : public Component {
 public:
  bool Greyed() const { return greyed_; }
  void SetGreyed(bool greyed) { greyed_ = greyed; }

  template <class V>
  void Fields(V& v) {
    v("greyed", greyed_);
  }

 private:
  bool greyed_ = true;
};

}  // namespace platform
