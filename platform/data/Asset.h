#pragma once

#include <string>

#include "platform/core/Object.h"

namespace platform {

class Scene;

/// A data asset: shared configuration and run-time state that lives for the whole run, loaded once
/// from its file under assets/ and kept across scene loads.
class Asset : public Object {
 public:
  /// Path of its file relative to the assets folder.
  const std::string& AssetPath() const { return path_; }
  /// Runs once, after its fields were read.
  virtual void OnLoad() {}
  /// Runs after a scene has gone live (its objects' hooks have run), for every data asset loaded by
  /// then, those that scene's load brought in among them: the moment to get ready for play.
  virtual void OnSceneLive(Scene& scene) {}

 private:
  friend class AssetDatabase;
  std::string path_;
};

}  // namespace platform
