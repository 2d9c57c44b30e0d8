/*
 * Keeps a row of texts in step with a zone's remaining counts without polling it. OnCreate pairs
 * each text with a ruleset entry by index and shows the full counts. After that, Collected
 * rewrites the text of one kind and Produced rewrites the whole row. OnEnable subscribes to the
 * zone that OnCreate may have looked up, so creation has to come first.
 */
#include "Vantelo/Pickables/MultipleConditionMonitor.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace Vantelo::Pickables {

namespace {
void Show(platform::Text* text, int count) {
  if (text) text->SetText(std::to_string(count));
}
}  // namespace

void MultipleConditionMonitor::OnCreate() {
  if (!_pickableCollectorMultipleCondition)
    _pickableCollectorMultipleCondition = gameObject().GetComponentInParent<PickableCollectorMultipleCondition>(true);
  _pickableMonitors.Clear();
  bound_ = false;
  PickableCollectorMultipleCondition* zone = _pickableCollectorMultipleCondition.Get();
  if (!zone) return;
  static const std::vector<TypeCountPair> kNoPairs;
  const auto& pairs = zone->Ruleset ? zone->Ruleset->TypeCountPairs : kNoPairs;
  // Texts and pairs are matched by index, so the sizes must be equal. Three pairs with two texts
  // leave the map empty and bound_ false, and both handlers then change nothing.
  if (_itemCountTexts.size() != pairs.size()) {
    platform::Log::Error("Not enough text fields to monitor! Add new text fields so monitor can show them");
    return;
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Pools::PickablePoolerSO* kind = pairs[i].PickablePooler.Get();
    // A kind listed twice keeps its first text.
    if (kind && !_pickableMonitors.Contains(kind)) _pickableMonitors.Set(kind, _itemCountTexts[i]);
    Show(_itemCountTexts[i].Get(), pairs[i].Count);
  }
  bound_ = true;
}

void MultipleConditionMonitor::OnEnable() {
  PickableCollectorMultipleCondition* zone = _pickableCollectorMultipleCondition.Get();
  if (!zone) return;
  zone->Collected.Add(this, &MultipleConditionMonitor::OnCollected);
  zone->Produced.Add(this, &MultipleConditionMonitor::OnProduced);
  subscribed_ = zone;
}

void MultipleConditionMonitor::OnDisable() {
  PickableCollectorMultipleCondition* zone = subscribed_.Get();
  subscribed_ = nullptr;
  if (!zone) return;
  zone->Collected.Remove(this, &MultipleConditionMonitor::OnCollected);
  zone->Produced.Remove(this, &MultipleConditionMonitor::OnProduced);
}

void MultipleConditionMonitor::OnCollected(Pools::PickablePoolerSO* kind, int remaining) {
  // Unbound (texts not matching the ruleset): nothing to show.
  if (const platform::Ref<platform::Text>* text = _pickableMonitors.Find(kind)) Show(text->Get(), remaining);
}

void MultipleConditionMonitor::OnProduced() {
  PickableCollectorMultipleCondition* zone = _pickableCollectorMultipleCondition.Get();
  if (!bound_ || !zone || !zone->Ruleset) return;
  const auto& pairs = zone->Ruleset->TypeCountPairs;
  // The zone has already reset its counts when it raises Produced, so the ruleset's own counts are
  // the current ones: a text that had just reached 0 for a pair of 3 reads 3 again.
  for (std::size_t i = 0; i < pairs.size() && i < _itemCountTexts.size(); ++i)
    Show(_itemCountTexts[i].Get(), pairs[i].Count);
}

}  // namespace Vantelo::Pickables
