/*
 * Keeps a carrier's items in one stack per kind, with pickableIndex serving as the count over all
 * kinds and as the next grid slot. Adding runs through Enter, the capacity check and the derived
 * class's MovePickable, which starts the flight. Both ways of taking end in PopFrom, which lowers
 * the count and hands the item on without parent or tweens. Prepare stocks reserved stacks for
 * Enter to draw on.
 */
#include "Vantelo/InventoryBase.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

namespace Vantelo {

using Pickables::Pickable;
using platform::Tween;

InventoryBase::Stack& InventoryBase::Enter(Kind kind) {
  if (Stack* s = pickables_.Find(kind)) return *s;
  // All kinds share the capacity: room for a full carrier of this kind at once, not growth on the way.
  Stack stack;
  if (!spares_.empty()) {
    stack = std::move(spares_.back());
    spares_.pop_back();
  }
  // Changes nothing for a spare that already has this room; it matters once the spares have run
  // out. A negative capacity counts as 0, because the cast to an unsigned size would turn it into
  // a huge number.
  stack.reserve(static_cast<std::size_t>(std::max(Capacity(), 0)));
  return pickables_.Set(kind, std::move(stack));
}

void InventoryBase::Prepare(std::size_t kinds) {
  if (platform::Transform* point = stackingPoint.Get()) point->ReserveChildren(Capacity());
  pickables_.Reserve(kinds);
  // With 5 kinds expected and 2 already entered, 3 spares are kept. The comparison comes first
  // because the unsigned subtraction would wrap if more kinds were entered than expected.
  spares_.resize(kinds > pickables_.Size() ? kinds - pickables_.Size() : 0);
  for (Stack& spare : spares_) spare.reserve(static_cast<std::size_t>(std::max(Capacity(), 0)));
}

bool InventoryBase::CanTakePickable(Kind kind) {
  Enter(kind);
  return !IsCapacityFull(kind);
}

void InventoryBase::AddPickable(Pickable& p) {
  Stack& stack = Enter(p.Pool());
  // A refused item keeps its parent and tweens, and the caller gets no sign of it, so ask
  // CanTakePickable first.
  if (IsCapacityFull(p.Pool())) return;
  MovePickable(p);  // reads pickableIndex before it changes
  stack.push_back(platform::Ref<Pickable>(&p));
  ++pickableIndex;
}

Pickable* InventoryBase::PopFrom(Stack& stack) {
  // Items are ours until handed on; one destroyed meanwhile is skipped, not handed out.
  while (!stack.empty()) {
    Pickable* p = stack.back().Get();
    stack.pop_back();
    // Lowered for a destroyed item too, since it was counted when added; this keeps the count
    // equal to the sum of the stack sizes.
    --pickableIndex;
    if (!p) continue;
    // Its flight into the carrier ends here: a hidden item's landing would otherwise switch it off
    // in the next holder's hands.
    Tween::KillByTarget(p->transform());
    p->transform().SetParent(nullptr, true);
    p->gameObject().SetActive(true);
    return p;
  }
  return nullptr;
}

bool InventoryBase::TakePickable(Kind kind, Pickable*& p) {
  p = nullptr;
  Stack* stack = pickables_.Find(kind);
  if (!stack || stack->empty()) return false;
  p = PopFrom(*stack);
  // Also false when the stack held nothing but destroyed items, which PopFrom has removed by then.
  return p != nullptr;
}

bool InventoryBase::ContainsPickable(Kind kind) const {
  const Stack* stack = pickables_.Find(kind);
  return stack && !stack->empty();
}

bool InventoryBase::TakeRandomPickable(Pickable*& p) {
  p = nullptr;
  for (auto& [kind, stack] : pickables_) {
    if (stack.empty()) continue;
    p = PopFrom(stack);
    if (p) return true;
  }
  return false;
}

void InventoryBase::AttachToStackingPoint(Pickable& p) {
  Tween::KillByTarget(p.transform());
  p.transform().SetParent(stackingPoint.Get(), true);
}

void InventoryVisible::MovePickable(Pickable& p) {
  const platform::Vec3 target = _rowColumnHeight.Slot(pickableIndex);
  // Must come before the new tweens: it stops all earlier ones on the item, and the local targets
  // are measured from the new parent.
  AttachToStackingPoint(p);
  Tween::LocalRotate(p.transform(), {0, 0, 0}, 0.5f);
  Tween::LocalMove(p.transform(), target, 0.5f).SetEase(platform::Ease::InBack, 2);
}

void InventoryVisible::ReturnInventoryCount() const {
  std::size_t sum = 0;
  for (const auto& [kind, stack] : Pickables()) sum += stack.size();
  platform::Log::Message(std::to_string(pickableIndex));
  platform::Log::Message(std::to_string(sum));
}

void InventoryInvisible::MovePickable(Pickable& p) {
  AttachToStackingPoint(p);
  Tween::LocalRotate(p.transform(), {0, 0, 0}, 0.5f);
  // The callback holds a reference that can be tested, as the item may be destroyed during the
  // half second of flight.
  platform::Ref<platform::GameObject> object(&p.gameObject());
  Tween::LocalMove(p.transform(), {0, 0, 0}, 0.5f).SetEase(platform::Ease::InBack, 2).OnComplete([object] {
    if (object) object->SetActive(false);
  });
}

}  // namespace Vantelo
