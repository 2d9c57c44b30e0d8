#pragma once

#include <vector>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "helicopter_factory/Tutorial/TargetIndicator.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

/// On the worker, with the arrow among its descendants: leads a new player through the scene's
/// targets in order. Coming within 1 unit of the current target moves the arrow on to the next one
/// and hides it for that target's delay; its highlight comes on and the previous one goes off. At the
/// last target the arrow hides for good, the guide switches itself off and the last highlight stays.
/// With `savedStep` set (and listed by the save manager) the step survives a restart: a guide comes
/// back at the step it had reached, and one that finished stays finished. Without it each load of the
/// scene starts from `currentTutorialIndex` as authored.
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
    v("savedStep", savedStep);
  }

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnUpdate() override;

  /// Moves on to the next target, or finishes at the last.
  void SetNextTarget();

  TargetIndicator* Indicator() const { return targetIndicator.Get(); }
  platform::GameObject* CurrentTarget() const;
  /// Every target reached: the arrow is gone for good.
  bool Finished() const { return finished; }

 private:
  platform::GameObject* At(const std::vector<platform::Ref<platform::GameObject>>& list, int index) const;

  /// The targets, in tutorial order.
  std::vector<platform::Ref<platform::GameObject>> tutorialObjects;
  /// Each target's highlight, at the target's index.
  std::vector<platform::Ref<platform::GameObject>> particles;
  /// Seconds the arrow stays hidden after the guide switches to the target at that index.
  std::vector<int> delayList;
  platform::Ref<TargetIndicator> targetIndicator;
  /// Where the step is kept between runs; the number of targets once the guide has finished.
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> savedStep;
  bool finished = false;
  /// Set while the guide writes its step, so it does not take its own write for a restore.
  bool savingStep = false;

  void SaveStep();
  /// A value of `savedStep` this guide did not write: the step from the save file.
  void OnSavedStep(int step);
  /// Puts the guide straight at a step, as the advances to it would have left it.
  void JumpTo(int step);
  void Finish();
};
