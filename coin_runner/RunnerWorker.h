#pragma once

#include "Vantelo/ArcadeIdleMover.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

/// On the worker of a coin-runner level: the worker stands still until the level starts (the first
/// tap) and stops when the stage ends, won or lost.
class RunnerWorker : public platform::Component {
 public:
  platform::Ref<Vantelo::ArcadeIdleMover> mover;
  platform::Ref<platform::Rigidbody> body;

  template <class V>
  void Fields(V& v) {
    v("mover", mover);
    v("body", body);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  void Release();
  void Stop();
};
