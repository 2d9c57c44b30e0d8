/*
 * Reads the list of scene paths and fills scenes from their files under the assets folder. A bad
 * build list throws DataError, while a bad scene file comes back as the error text, with nullopt
 * meaning success. Other exceptions pass through both methods.
 */
#include "platform/data/SceneFiles.h"

#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/SceneLoader.h"
#include "platform/persistence/Files.h"
#include "platform/scene/Scene.h"

namespace platform {

std::vector<std::string> SceneFiles::ReadBuildOrder() {
  const auto file = (assetsDir_ / "build.json").string();
  const Json doc = ReadJsonFile(file);
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw DataError(file, "/scenes", "expected an array of scene paths");
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& p = doc["scenes"][i];
    if (!p.is_string()) throw DataError(file, "/scenes/" + std::to_string(i), "expected a scene path");
    std::string why;
    if (!Files::InsideFolder(assetsDir_, p.get<std::string>(), &why))
      throw DataError(file, "/scenes/" + std::to_string(i), "not a path inside the assets folder: " + why);
    paths.push_back(p.get<std::string>());
  }
  return paths;
}

std::optional<std::string> SceneFiles::ReadScene(Scene& scene) {
  const std::string file = (assetsDir_ / scene.Path()).string();
  try {
    std::string why;
    // Checked before the file is opened, so a scene path that leads out of the assets folder is
    // not read.
    if (!Files::InsideFolder(assetsDir_, scene.Path(), &why))
      throw DataError(file, "", "not a path inside the assets folder: " + why);
    const Json doc = ReadJsonFile(file);
    // The loader keeps a reference to `doc`, so the document has to live until LoadInto returns.
    SceneLoader(host_, types_, assets_, file, doc).LoadInto(scene);
  } catch (const DataError& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace platform
