#pragma once

#include <string>

#include "platform/routine/Waits.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace demo {

/// Turns its object about the vertical axis.
class Spinner : public platform::Component {
 public:
  float degreesPerSecond = 90;
  template <class V>
  void Fields(V& v) {
    v("degreesPerSecond", degreesPerSecond);
  }
  void OnUpdate() override;
};

/// Logs its object's placement every few seconds, so a headless run shows what it is doing.
class Heartbeat : public platform::Component {
 public:
  float intervalSeconds = 1;
  platform::Ref<platform::Transform> watched;
  template <class V>
  void Fields(V& v) {
    v("intervalSeconds", intervalSeconds);
    v("watched", watched);
  }
  void OnStart() override;

 private:
  platform::Routine Beat();
};

/// Loads a scene of the build additively once the boot scene has started.
class SceneStarter : public platform::Component {
 public:
  std::string sceneName;
  float delaySeconds = 0.5f;
  template <class V>
  void Fields(V& v) {
    v("sceneName", sceneName);
    v("delaySeconds", delaySeconds);
  }
  void OnStart() override;

 private:
  platform::Routine LoadAfterDelay();
};

void RegisterDemoTypes(platform::TypeRegistry& types);

}  // namespace demo
