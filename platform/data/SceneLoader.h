#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/FieldTraits.h"
#include "platform/data/RefResolver.h"

namespace platform {

class AssetDatabase;
class GameObject;
class ObjectHost;
class Scene;
class Transform;
class Component;
class TypeRegistry;

/// Builds scene objects from a scene or template file (format in docs/data-format.md). Objects are built
/// dormant: no hook runs until the caller makes them live. On any error everything built so far is
/// deleted and a DataError names the file and JSON path.
class SceneLoader : public RefResolver {
 public:
  /// Objects are made for `host`; types, templates and assets come from `types` and `assets`.
  SceneLoader(ObjectHost& host, TypeRegistry& types, AssetDatabase& assets, std::string file, const Json& document);

  /// Fills a scene that is not yet live with the document's "objects".
  void LoadInto(Scene& scene);
  /// The document's "objects", built dormant, in no scene.
  std::vector<std::unique_ptr<GameObject>> BuildObjects();
  /// Builds the document's "root" as a template prototype.
  GameObject* LoadPrototype();

  Object* Resolve(std::string_view reference) override;
  std::string Describe(const Object& object) const override;

 private:
  struct PendingFields {
    Component* component;
    const Json* fields;
    std::string path;
  };
  /// One object of the document and its subtree, linked under `parent` when there is one; `depth` is
  /// its level in the tree (a root is 1).
  GameObject* Build(const Json& j, const std::string& path, Transform* parent, int depth);
  GameObject* CopyTemplate(const Json& j, const std::string& path, int depth);
  /// Name, id, active flag and layer.
  void ReadObject(const Json& j, const std::string& path, GameObject& object);
  void ReadPlacement(const Json& j, const std::string& path, Transform& transform);
  /// Components with their ids and enabled flags; their fields are read once every object exists.
  void BuildComponents(const Json& j, const std::string& path, GameObject& object);
  std::string String(const Json& j, const std::string& path, const char* key, std::string fallback) const;
  void ReadAllFields();
  void Fail(const std::string& path, const std::string& what) const;

  ObjectHost& host_;
  TypeRegistry& types_;
  AssetDatabase& assets_;
  std::string file_;
  const Json& document_;
  std::unordered_map<std::string, Object*> ids_;
  std::vector<PendingFields> pending_;
  std::vector<GameObject*> roots_;
};

}  // namespace platform
