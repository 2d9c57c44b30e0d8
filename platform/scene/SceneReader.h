#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Scene;

/// Reads what the scene manager loads: the build order and the scene files. The data layer provides
/// it (`SceneFiles`), so the object model knows nothing of files or their format.
class SceneReader {
 public:
  virtual ~SceneReader() = default;
  /// The scene paths of the build in order, relative to the assets folder. Throws (a DataError naming
  /// the file and the place) when the build file is missing or broken.
  virtual std::vector<std::string> ReadBuildOrder() = 0;
  /// Fills `scene`, which is not live yet, from the file at its path. On failure it returns why
  /// (naming the file and the place), and nothing of the file stays in the scene.
  virtual std::optional<std::string> ReadScene(Scene& scene) = 0;
};

}  // namespace platform
