/*
 * Steps an index through the list of targets: OnUpdate measures the distance to the current one,
 * and SetNextTarget advances the index, swaps the highlights, aims the arrow and schedules its
 * return. The arrow is looked up in OnCreate, inactive children included, before OnStart aims it.
 * While the current slot is empty, OnUpdate does nothing.
 */
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"

#include "platform/engine/Engine.h"

void TutorialTargetUpdater::OnCreate() { targetIndicator = gameObject().GetComponentInChildren<TargetIndicator>(true); }

void TutorialTargetUpdater::OnStart() {
  TargetIndicator* arrow = targetIndicator.Get();
  platform::GameObject* target = CurrentTarget();
  if (arrow && target) arrow->target = &target->transform();
}

// An index outside the list reads as null, just like an empty slot, so the highlight list may be
// shorter than the target list.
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
  // With 3 targets, index 2 gives 3 >= 3 and finishes here, before the index or the highlights
  // change.
  if (currentTutorialIndex + 1 >= static_cast<int>(tutorialObjects.size())) {
    SetEnabled(false);
    return;
  }
  if (platform::GameObject* highlight = At(particles, currentTutorialIndex)) highlight->SetActive(false);
  ++currentTutorialIndex;
  if (platform::GameObject* target = CurrentTarget(); arrow && target) arrow->target = &target->transform();
  if (platform::GameObject* highlight = At(particles, currentTutorialIndex)) highlight->SetActive(true);
  // A target without an entry in the list gets a delay of 0.
  const int delay =
      currentTutorialIndex < static_cast<int>(delayList.size()) ? delayList[currentTutorialIndex] : 0;
  // The callback runs later, when either object may be gone, so it holds references it can test
  // instead of raw pointers.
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
