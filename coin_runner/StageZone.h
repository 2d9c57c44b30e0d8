#pragma once

#include "Base/Scripts/Systems/Foundations/TriggerListeners.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "platform/scene/Component.h"

/// A trigger zone of the track that ends the stage when the worker touches it: won at the finish,
/// lost at a hazard. The game manager counts only the first result of a level.
class StageZone : public platform::Component, public ITriggerEnter<Vantelo::ArcadeIdleMover> {
 public:
  /// True at the finish, false at a hazard.
  bool winsStage = true;

  template <class V>
  void Fields(V& v) {
    v("winsStage", winsStage);
  }

  void TriggerEnter(Vantelo::ArcadeIdleMover* other) override;
};
