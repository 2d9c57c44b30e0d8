#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/Scene.h"

/// World position of a collected item and the callback to run once its screen effect is done.
class GemCollectEvent : public platform::EngineEvent<platform::Vec3, std::function<void()>> {};

/// A scene and a flag; the scene controller's scene-information event.
class SceneEvent : public platform::EngineEvent<platform::Ref<platform::Scene>, bool> {};

/// The template's two global events. Created on first use and kept for the whole process; only
/// run-time listeners, which each subscriber removes itself.
class EventManager {
 public:
  EventManager() = delete;
  static GemCollectEvent& OnGemCollected() {
    static GemCollectEvent event;
    return event;
  }
  static platform::EngineEvent<>& OnLevelDataChange() {
    static platform::EngineEvent<> event;
    return event;
  }
};
