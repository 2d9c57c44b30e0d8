#pragma once

#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"

/// Base of the scene components that exist once. `Instance` finds the live one among the loaded scenes
/// and caches it; it never creates one.
template <class T>
class Singleton : public platform::Component {
 public:
  /// The live instance or null. Null also when more than one is active; that reading logs an error and
  /// the next one returns the instance found first. A cached instance costs one pointer test.
  static T* Instance() {
    // A live cached instance is a pointer test; the lock serialises only the searches.
    if (T* cached = _instance.Get()) return cached;
    std::lock_guard<std::mutex> hold(_lock);
    if (T* cached = _instance.Get()) return cached;
    if (!platform::Engine::Exists()) return nullptr;
    platform::Engine& engine = platform::Engine::Current();
    _instance = engine.FindObjectOfType<T>();
    if (engine.CountObjectsOfType<T>() > 1) {
      platform::Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
          "Init scene and destroying all instances");
      return nullptr;
    }
    return _instance.Get();
  }

 private:
  static inline platform::Ref<T> _instance;
  static inline std::mutex _lock;
};
