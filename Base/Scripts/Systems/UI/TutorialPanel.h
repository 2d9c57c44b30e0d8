#pragma once

#include "Base/Scripts/Systems/UI/UIPanelBase.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

/// A hand that swipes left and right from each scene announcement until the level starts.
class TutorialPanel : public UIPanelBase {
 public:
  /// Local x the hand swipes to and back from, in pixels.
  static constexpr float SWIPE_TO_X = -195;
  /// Seconds of one swipe.
  static constexpr float SWIPE_SECONDS = 1.5f;

  platform::Ref<platform::Image> swerveHand;
  /// The hand's local position when the panel started; every swipe starts there.
  platform::Vec3 handStartPosition{0};

  template <class V>
  void Fields(V& v) {
    v("swerveHand", swerveHand);
    v("handStartPosition", handStartPosition);
  }

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Shows the panel and starts the swipe from the hand's start position.
  void ShowTutorial();

 private:
  /// Hides the panel and stops the hand where it is. The panel's HidePanel stays the plain one.
  void HideTutorial();
};
