#pragma once

#include "platform/scene/SceneReader.h"

namespace platform {

class Engine;

/// The scene manager's reader: assets/build.json ({"scenes": ["scenes/Boot.json", ...]}) and the scene
/// files it lists (format in docs/data-format.md), built by the scene loader.
class SceneFiles final : public SceneReader {
 public:
  explicit SceneFiles(Engine& engine) : engine_(engine) {}

  std::vector<std::string> ReadBuildOrder() override;
  bool ReadScene(Scene& scene) override;

 private:
  Engine& engine_;
};

}  // namespace platform
