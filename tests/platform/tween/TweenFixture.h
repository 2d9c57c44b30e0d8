#pragma once

#include <string>

#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"
#include "tests/support/EngineFixture.h"

namespace tweentest {

/// An engine with its tween engine, plus a way to step the tweens alone by exact binary fractions
/// of a second, for timing checks that sums of 1/60 s would blur.
class TweenFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    tweens_ = &engine().Tweens();
    ASSERT_NE(tweens_, nullptr);
  }

  platform::TweenEngine& tweens() { return *tweens_; }

  platform::Transform& NewTransform(const std::string& name = "Item", const platform::Vec3& position = platform::Vec3(0)) {
    platform::Transform& t = Create(name)->transform();
    t.SetPosition(position);
    return t;
  }

  /// Steps only the tweens, `seconds` in steps of `step` (both exact in binary).
  void Advance(float seconds, float step = 0.125f) {
    for (float done = 0; done < seconds; done += step) tweens_->Update(step);
  }

 private:
  platform::TweenEngine* tweens_ = nullptr;
};

}  // namespace tweentest
