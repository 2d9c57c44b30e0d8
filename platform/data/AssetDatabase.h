#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

#include "platform/data/Asset.h"
#include "platform/data/Json.h"

namespace platform {

class GameObject;
class Object;
class ObjectHost;
class TypeRegistry;

/// Data assets and templates, loaded on first reference and kept for the engine's lifetime.
/// Paths are relative to the assets folder ("data/Money.json", "templates/Iron.json") and must stay
/// inside it: absolute paths, ".." and symbolic links that lead out are refused.
class AssetDatabase {
 public:
  /// Reads from `assetsDir`; prototypes are made for `host`, assets and components from `types`.
  AssetDatabase(ObjectHost& host, TypeRegistry& types, std::filesystem::path assetsDir);
  ~AssetDatabase();

  /// A data asset or a template prototype. Throws DataError when the file is missing or broken.
  Object* Load(std::string_view path);
  template <class T>
  T* LoadAsset(std::string_view path) {
    return dynamic_cast<T*>(Load(path));
  }
  /// A template's prototype root: never live, only copied by instantiate.
  GameObject* LoadTemplate(std::string_view path);

  /// Builds a parsed data file as the loaders would build the file at `path` (a scene, a template or
  /// a data asset), then drops it: nothing of it stays, though what it refers to stays loaded. Throws
  /// DataError for whatever the loaders refuse. For tools that check data.
  void CheckDocument(std::string_view path, const Json& doc);

  /// How many of the data assets loaded so far are of type T.
  template <class T>
  std::size_t CountAssets() const {
    std::size_t n = 0;
    for (const auto& [path, asset] : assets_) n += dynamic_cast<const T*>(asset.get()) != nullptr;
    return n;
  }

  /// Calls `fn` for every data asset loaded so far that is of type T, in path order.
  template <class T, class F>
  void ForEachAsset(F&& fn) const {
    for (const auto& [path, asset] : assets_)
      if (auto* t = dynamic_cast<T*>(asset.get())) fn(*t);
  }

  /// The path an asset or prototype was loaded from, or empty.
  std::string PathOf(const Object& object) const;
  /// The file of an asset path; throws DataError for a path that leads out of the assets folder.
  std::filesystem::path FullPath(std::string_view path) const;

  /// Adds an asset made in code under a path of its own (tests, tools).
  void Add(std::string path, std::unique_ptr<Asset> asset);

  /// Tells every data asset that `scene` has gone live (Asset::OnSceneLive), in path order.
  void SceneWentLive(Scene& scene);
  /// Forgets a template prototype that is being destroyed: a later load of its path reads it again.
  void ForgetPrototype(GameObject& prototype);

 private:
  class NestedLoad;
  Object* LoadDocument(std::string_view path, const std::string& file, const Json& doc);
  GameObject* LoadTemplateDocument(std::string_view path, const std::string& file, const Json& doc);

  ObjectHost& host_;
  TypeRegistry& types_;
  std::filesystem::path assetsDir_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, GameObject*, std::less<>> templates_;
  std::set<std::string, std::less<>> loadingTemplates_;
  std::vector<Ref<Asset>> told_;  // the assets SceneWentLive tells, which its hooks may add to
  int loading_ = 0;  // loads in progress, inside each other
};

}  // namespace platform
