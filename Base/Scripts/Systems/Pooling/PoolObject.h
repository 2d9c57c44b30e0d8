#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

/// On a pooled clone: brings it back under the pool when the level finishes (still in use, so that it
/// survives the level scene's unload) and returns it to the pool when the next scene starts loading.
/// It hears those events only while a Managers object is loaded.
class PoolObject : public platform::Component {
 public:
  /// The clone's local scale when it was first handed out; it gets it back on every return.
  platform::Vec3 initScale{0};

  template <class V>
  void Fields(V& v) {
    v("initScale", initScale);
  }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnLevelFinish();
  void OnSceneStartedLoading();

  bool subscribed = false;
};
