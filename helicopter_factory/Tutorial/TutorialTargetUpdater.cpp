/*
 * Walks the worker through a list of targets, one index at a time. OnUpdate measures the distance
 * and calls SetNextTarget, which moves the highlight and the arrow, stores the step and schedules
 * the arrow's return. A step coming from the saved variable takes the other path, through
 * OnSavedStep and JumpTo, and can only move the guide forward. Both paths end in Finish once the
 * list runs out.
 */
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"

#include <algorithm>

#include "platform/engine/Engine.h"

void TutorialTargetUpdater::OnCreate() {
  targetIndicator = gameObject().GetComponentInChildren<TargetIndicator>(true);
  if (Vantelo::DataAssets::SaveableRuntimeIntVariable* saved = savedStep.Get()) {
    saved->ValueChanged.Add(this, &TutorialTargetUpdater::OnSavedStep);
    // A guide made after the save manager restored takes the value already there.
    OnSavedStep(saved->RuntimeValue());
  }
}

void TutorialTargetUpdater::OnDestroy() {
  if (Vantelo::DataAssets::SaveableRuntimeIntVariable* saved = savedStep.Get())
    saved->ValueChanged.Remove(this, &TutorialTargetUpdater::OnSavedStep);
}

void TutorialTargetUpdater::SaveStep() {
  Vantelo::DataAssets::SaveableRuntimeIntVariable* saved = savedStep.Get();
  if (!saved) return;
  savingStep = true;
  // The index stays on the last target after finishing, so the count marks the end: with 5
  // targets, 4 means the last is still ahead and 5 means done.
  saved->SetRuntimeValue(finished ? static_cast<int>(tutorialObjects.size()) : currentTutorialIndex);
  savingStep = false;
}

void TutorialTargetUpdater::OnSavedStep(int step) {
  if (savingStep) return;
  const int reached = finished ? static_cast<int>(tutorialObjects.size()) : currentTutorialIndex;
  // The guide never goes back: an older save (the scene loaded again in this run) gets the step back.
  if (step < reached) {
    // A variable still at 0 while the scene starts at step 2 is overwritten with 2.
    SaveStep();
    return;
  }
  if (step > reached) JumpTo(step);
}

void TutorialTargetUpdater::JumpTo(int step) {
  const int count = static_cast<int>(tutorialObjects.size());
  if (count == 0) return;
  if (platform::GameObject* highlight = At(particles, currentTutorialIndex)) highlight->SetActive(false);
  // A saved 7 with 5 targets lands on index 4, lights that highlight and then finishes below.
  currentTutorialIndex = std::min(step, count - 1);
  if (platform::GameObject* highlight = At(particles, currentTutorialIndex)) highlight->SetActive(true);
  TargetIndicator* arrow = targetIndicator.Get();
  if (step >= count) {
    if (arrow) arrow->gameObject().SetActive(false);
    Finish();
    return;
  }
  if (platform::GameObject* target = CurrentTarget(); arrow && target) {
    arrow->target = &target->transform();
    arrow->gameObject().SetActive(true);
  }
}

void TutorialTargetUpdater::Finish() {
  finished = true;
  // Disabling also stops arrow callbacks still waiting from earlier advances, since they test
  // Enabled.
  SetEnabled(false);
}

void TutorialTargetUpdater::OnStart() {
  TargetIndicator* arrow = targetIndicator.Get();
  platform::GameObject* target = CurrentTarget();
  if (arrow && target) arrow->target = &target->transform();
}

platform::GameObject* TutorialTargetUpdater::At(const std::vector<platform::Ref<platform::GameObject>>& list,
                                                int index) const {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

platform::GameObject* TutorialTargetUpdater::CurrentTarget() const {
  return At(tutorialObjects, currentTutorialIndex);
}

void TutorialTargetUpdater::OnUpdate() {
  const platform::GameObject* target = CurrentTarget();
  if (!target) return;
  if (glm::distance(transform().Position(), target->transform().Position()) < REACH_DISTANCE) SetNextTarget();
}

void TutorialTargetUpdater::SetNextTarget() {
  TargetIndicator* arrow = targetIndicator.Get();
  if (arrow) arrow->gameObject().SetActive(false);
  if (currentTutorialIndex + 1 >= static_cast<int>(tutorialObjects.size())) {
    // Finish has to come before SaveStep, which writes the count only once `finished` is set.
    Finish();
    SaveStep();
    return;
  }
  if (platform::GameObject* highlight = At(particles, currentTutorialIndex)) highlight->SetActive(false);
  ++currentTutorialIndex;
  if (platform::GameObject* target = CurrentTarget(); arrow && target) arrow->target = &target->transform();
  if (platform::GameObject* highlight = At(particles, currentTutorialIndex)) highlight->SetActive(true);
  SaveStep();
  // Looked up with the index already advanced, so the delay belongs to the new target; a list that
  // is too short gives no delay.
  const int delay =
      currentTutorialIndex < static_cast<int>(delayList.size()) ? delayList[currentTutorialIndex] : 0;
  // The callback runs later, when the arrow or the guide may be gone, so it holds Refs and tests
  // them then.
  platform::Ref<TargetIndicator> shown(arrow);
  platform::Ref<TutorialTargetUpdater> self(this);
  // Each advance brings the arrow back on its own clock, so an earlier one can show it sooner; none
  // brings it back once the guide has finished.
  engine().CallLater(
      static_cast<float>(delay),
      [shown, self] {
        TargetIndicator* a = shown.Get();
        if (a && self && self->Enabled()) a->gameObject().SetActive(true);
      },
      this);
}
