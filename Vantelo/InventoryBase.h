#pragma once

#include <vector>

#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/RowColumnHeight.h"
#include "platform/core/FlatOrderedMap.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"

namespace Vantelo {

/// Items held by a carrier, by kind, each kind a last-in-first-out stack. Kinds enumerate in the
/// order they were first entered and, once entered, stay (their stack may be empty).
class InventoryBase {
 public:
  using Kind = Pools::PickablePoolerSO*;
  using Stack = std::vector<platform::Ref<Pickables::Pickable>>;

  /// The point on the carrier to which held items are parented.
  platform::Ref<platform::Transform> stackingPoint;

  virtual ~InventoryBase() = default;

  template <class V>
  void Fields(V& v) {
    v("stackingPoint", stackingPoint);
  }

  bool IsEmpty() const { return pickableIndex <= 0; }
  /// Enters the kind, then true unless one more item would not fit.
  bool CanTakePickable(Kind kind);
  /// Ignored when full; otherwise attaches the item and counts it.
  void AddPickable(Pickables::Pickable& p);
  /// The kind's top item, unparented and active; false (and null) when the kind is absent or empty.
  bool TakePickable(Kind kind, Pickables::Pickable*& p);
  bool ContainsPickable(Kind kind) const;
  /// The top item of the first non-empty kind in entry order.
  bool TakeRandomPickable(Pickables::Pickable*& p);

  int Count() const { return pickableIndex; }
  /// The most items it holds, all kinds together.
  virtual int Capacity() const = 0;
  /// Makes room before play for a full load (held items hang under the stacking point) of each of
  /// `kinds` kinds, so that entering a kind in play allocates nothing. Kinds still enumerate in the
  /// order they are first entered.
  void Prepare(std::size_t kinds);
  const platform::FlatOrderedMap<Kind, Stack>& Pickables() const { return pickables_; }

 protected:
  virtual void MovePickable(Pickables::Pickable& p) = 0;
  virtual bool IsCapacityFull(Kind kind) const = 0;
  /// Stops the item's tweens and parents it to the stacking point, keeping its world placement.
  void AttachToStackingPoint(Pickables::Pickable& p);

  int pickableIndex = 0;

 private:
  Stack& Enter(Kind kind);
  Pickables::Pickable* PopFrom(Stack& stack);

  platform::FlatOrderedMap<Kind, Stack> pickables_;
  std::vector<Stack> spares_;  // empty stacks with room for a full load, for kinds not yet entered
};

/// Items stand slot by slot in a grid on the carrier's back; all kinds share the grid.
class InventoryVisible : public InventoryBase {
 public:
  RowColumnHeight _rowColumnHeight;

  template <class V>
  void Fields(V& v) {
    InventoryBase::Fields(v);
    v("_rowColumnHeight", _rowColumnHeight);
  }
  /// Logs the held count, then the sum of the stack sizes.
  void ReturnInventoryCount() const;

 protected:
  void MovePickable(Pickables::Pickable& p) override;
  bool IsCapacityFull(Kind) const override { return pickableIndex >= _rowColumnHeight.GetCapacity(); }
  int Capacity() const override { return _rowColumnHeight.GetCapacity(); }
};

/// Items fly into the stacking point and are then deactivated.
class InventoryInvisible : public InventoryBase {
 public:
  int _capacity = 0;

  template <class V>
  void Fields(V& v) {
    InventoryBase::Fields(v);
    v("_capacity", _capacity, platform::Range{0, 100000});
  }

 protected:
  void MovePickable(Pickables::Pickable& p) override;
  bool IsCapacityFull(Kind) const override { return pickableIndex >= _capacity; }
  int Capacity() const override { return _capacity; }
};

}  // namespace Vantelo
