#pragma once

#include <vector>

#include "helicopter_factory/Tutorial/TargetIndicator.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

/// On the worker, with the arrow among its descendants: leads a new player through the scene's
/// targets in order. Coming within 1 unit of the current target moves the arrow on to the next one
/// and hides it for that target's delay; its highlight comes on and the previous one goes off. At the
/// last target the arrow hides for good, the guide switches itself off and the last highlight stays.
/// The step is not saved: each load of the scene starts from `currentTutorialIndex` as authored.
class TutorialTargetUpdater : public platform::Component {
 public:
  /// Distance to the target, in world units, below which the guide moves on.
  static constexpr float REACH_DISTANCE = 1.0f;

  /// The step the guide is at; the scene gives the first.
  int currentTutorialIndex = 0;

  template <class V>
  void Fields(V& v) {
    v("tutorialObjects", tutorialObjects);
    v("particles", particles);
    v("delayList", delayList, platform::Range{0, 3600});
    v("currentTutorialIndex", currentTutorialIndex, platform::Range{0, 10000});
  }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  /// Moves on to the next target, or finishes at the last.
  void SetNextTarget();

  TargetIndicator* Indicator() const { return targetIndicator.Get(); }
  platform::GameObject* CurrentTarget() const;

 private:
  platform::GameObject* At(const std::vector<platform::Ref<platform::GameObject>>& list, int index) const;

  /// The targets, in tutorial order.
  std::vector<platform::Ref<platform::GameObject>> tutorialObjects;
  /// Each target's highlight, at the target's index.
  std::vector<platform::Ref<platform::GameObject>> particles;
  /// Seconds the arrow stays hidden after the guide switches to the target at that index.
  std::vector<int> delayList;
  platform::Ref<TargetIndicator> targetIndicator;
};
