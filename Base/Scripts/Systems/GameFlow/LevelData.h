#pragma once

#include <vector>

#include "Base/Scripts/Systems/GameFlow/Level.h"
#include "platform/data/Asset.h"

/// The ordered list of a game's levels, as a data asset.
class LevelData : public platform::Asset {
 public:
  std::vector<Level> Levels;

  template <class V>
  void Fields(V& v) {
    v("Levels", Levels);
  }

  /// Binds the levels read from the file to this list.
  void OnLoad() override;
  /// A new level bound to this list (the editor's "add level").
  Level CreateLevel();
  /// The editor's change hook: raises the global level-data-changed event. Nothing calls it at run time.
  void OnValidate();
};
