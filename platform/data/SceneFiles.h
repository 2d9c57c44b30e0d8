#pragma once

#include <filesystem>

#include "platform/scene/SceneReader.h"

namespace platform {

class AssetDatabase;
class ObjectHost;
class TypeRegistry;

/// The scene manager's reader: assets/build.json ({"scenes": ["scenes/Boot.json", ...]}) and the scene
/// files it lists (format in docs/data-format.md), built by the scene loader.
class SceneFiles final : public SceneReader {
 public:
  SceneFiles(ObjectHost& host, TypeRegistry& types, AssetDatabase& assets, std::filesystem::path assetsDir)
      : host_(host), types_(types), assets_(assets), assetsDir_(std::move(assetsDir)) {}

  std::vector<std::string> ReadBuildOrder() override;
  std::optional<std::string> ReadScene(Scene& scene) override;

 private:
  ObjectHost& host_;
  TypeRegistry& types_;
  AssetDatabase& assets_;
  std::filesystem::path assetsDir_;
};

}  // namespace platform
