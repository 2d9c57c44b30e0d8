#pragma once

#include <string>
#include <vector>

#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

/// One kind of pooled object: its template, how many clones are made in advance, and the clones.
struct SourceObjects {
  /// What clones of this kind are asked for by.
  std::string ID;
  platform::Ref<platform::GameObject> SourcePrefab;
  /// Clones made in advance; 0 means the pool's DefaultCount.
  int MinNumberOfObject = 0;
  /// Whether a new clone may be made when every clone is in use.
  bool AllowGrow = true;
  /// Whether clones go back to the pool by themselves at level end and scene change.
  bool AutoDestroy = true;
  /// Every clone made for this kind, in creation order, in use or not. Run-time state; only grows.
  std::vector<platform::Ref<platform::GameObject>> clones;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("SourcePrefab", SourcePrefab);
    v("MinNumberOfObject", MinNumberOfObject, platform::Range{0, 10000});
    v("AllowGrow", AllowGrow);
    v("AutoDestroy", AutoDestroy);
    v("clones", clones);
  }
};
