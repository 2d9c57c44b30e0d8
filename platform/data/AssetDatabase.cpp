/*
 * Loads data assets and template prototypes from JSON on first request and returns the cached
 * object after that. Load tries both caches, then reads the file and branches on its content: a
 * document with a "root" member is built by SceneLoader, another from its registered asset type.
 * Asset fields can refer to further assets, so Load is re-entered through AssetResolver; loading_
 * bounds the depth and loadingTemplates_ catches a template inside itself.
 */
#include "platform/data/AssetDatabase.h"

#include "platform/data/DataError.h"
#include "platform/data/DataLimits.h"
#include "platform/data/Json.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/persistence/Files.h"
#include "platform/scene/BuildAccess.h"

namespace platform {

namespace {
/// Resolves references inside a data asset file: only other assets, never scene objects.
class AssetResolver : public RefResolver {
 public:
  explicit AssetResolver(AssetDatabase& db) : db_(db) {}
  Object* Resolve(std::string_view reference) override {
    // The prefix is six characters long, so "asset:data/Money.json" loads "data/Money.json".
    if (reference.rfind("asset:", 0) == 0) return db_.Load(reference.substr(6));
    return nullptr;
  }
  std::string Describe(const Object& object) const override {
    const std::string path = db_.PathOf(object);
    return path.empty() ? object.Name() : "asset:" + path;
  }

 private:
  AssetDatabase& db_;
};
}  // namespace

/// Counts a load inside the loads in progress, refusing one nested too deep.
class AssetDatabase::NestedLoad {
 public:
  NestedLoad(AssetDatabase& db, const std::string& file) : db_(db) {
    // Tested before the increment: when a constructor throws, its destructor does not run, so the
    // count would stay raised.
    if (db_.loading_ >= kMaxLoadDepth)
      throw DataError(file, "", "templates and data assets load inside each other more than " +
                                    std::to_string(kMaxLoadDepth) + " deep");
    ++db_.loading_;
  }
  ~NestedLoad() { --db_.loading_; }
  NestedLoad(const NestedLoad&) = delete;
  NestedLoad& operator=(const NestedLoad&) = delete;

 private:
  AssetDatabase& db_;
};

AssetDatabase::AssetDatabase(ObjectHost& host, TypeRegistry& types, std::filesystem::path assetsDir)
    : host_(host), types_(types), assetsDir_(std::move(assetsDir)) {}

AssetDatabase::~AssetDatabase() {
  // Prototypes are held as raw pointers and need an explicit delete; they go while the assets
  // still exist.
  for (auto& [path, prototype] : templates_) delete prototype;
  templates_.clear();
  assets_.clear();
}

void AssetDatabase::SceneWentLive(Scene& scene) {
  told_.clear();
  // The list is copied first because a hook may load assets and so add to assets_; those newcomers
  // are not told in this round. A Ref reads as null if an earlier hook destroyed its asset.
  for (const auto& [path, asset] : assets_) told_.emplace_back(asset.get());
  for (const Ref<Asset>& asset : told_)
    if (Asset* a = asset.Get()) a->OnSceneLive(scene);
  told_.clear();
}

std::filesystem::path AssetDatabase::FullPath(std::string_view path) const {
  std::string why;
  auto full = Files::InsideFolder(assetsDir_, path, &why);
  if (!full) throw DataError((assetsDir_ / std::string(path)).string(), "", "not a path inside the assets folder: " + why);
  return *full;
}

Object* AssetDatabase::Load(std::string_view path) {
  if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  const std::string file = FullPath(path).string();
  NestedLoad nested(*this, file);
  return LoadDocument(path, file, ReadJsonFile(file));
}

Object* AssetDatabase::LoadDocument(std::string_view path, const std::string& file, const Json& doc) {
  if (doc.is_object() && doc.contains("root")) return LoadTemplateDocument(path, file, doc);

  const std::string key(path);
  if (!doc.is_object()) throw DataError(file, "", "expected an object with \"type\" and \"fields\"");
  RequireKnownMembers(doc, {"type", "fields", "name"}, file, "");
  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string()) throw DataError(file, "/type", "expected an asset type name");
  const TypeInfo* info = types_.Find(type->get<std::string>());
  if (!info || info->isComponent) throw DataError(file, "/type", "unknown asset type \"" + type->get<std::string>() + "\"");

  // The cast relies on each registered type that is not a component deriving from Asset.
  std::unique_ptr<Asset> asset(static_cast<Asset*>(info->create().release()));
  asset->path_ = key;
  asset->SetName(std::filesystem::path(key).stem().string());
  Asset* raw = asset.get();
  // Listed before its fields are read, so assets may refer to each other in a cycle.
  assets_.emplace(key, std::move(asset));
  try {
    if (auto fields = doc.find("fields"); fields != doc.end()) {
      AssetResolver resolver(*this);
      JsonReader reader(*fields, file, "/fields", &resolver, &types_);
      info->read(*raw, reader);
      reader.Finish();
    }
  } catch (...) {
    // Takes the half-read asset out of the cache, so a later Load reads the file again instead of
    // returning it.
    assets_.erase(key);
    throw;
  }
  // When A and B refer to each other, loading A runs B's OnLoad before A's own.
  raw->OnLoad();
  return raw;
}

GameObject* AssetDatabase::LoadTemplate(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  const std::string file = FullPath(path).string();
  // Tested before the file is read, so a template that reaches itself gets this message rather
  // than recursing to the depth limit.
  if (loadingTemplates_.count(path)) throw DataError(file, "", "the template contains itself");
  NestedLoad nested(*this, file);
  return LoadTemplateDocument(path, file, ReadJsonFile(file));
}

GameObject* AssetDatabase::LoadTemplateDocument(std::string_view path, const std::string& file, const Json& doc) {
  const std::string key(path);
  // Repeated here because Load and CheckDocument arrive without going through LoadTemplate.
  if (loadingTemplates_.count(key)) throw DataError(file, "", "the template contains itself");
  loadingTemplates_.insert(key);
  GameObject* root;
  try {
    SceneLoader loader(host_, types_, *this, file, doc);
    root = loader.LoadPrototype();
  } catch (...) {
    // Without this, a later attempt at the same path would be refused as containing itself.
    loadingTemplates_.erase(key);
    throw;
  }
  loadingTemplates_.erase(key);
  BuildAccess::MarkPrototype(*root);
  // Listed only once complete, unlike an asset, so a half-built template is not handed out from
  // the cache.
  templates_.emplace(key, root);
  return root;
}

void AssetDatabase::CheckDocument(std::string_view path, const Json& doc) {
  const std::string key(path);
  const std::string file = FullPath(path).string();
  // A loaded path is refused because the clean-up below would remove an object that others may be
  // using.
  if (assets_.count(key) || templates_.count(key) || loadingTemplates_.count(key))
    throw DataError(file, "", "that path is loaded already");
  NestedLoad nested(*this, file);
  // An object with neither member is taken for a scene; LoadDocument would reject it for its
  // missing type.
  if (doc.is_object() && !doc.contains("root") && !doc.contains("type")) {
    SceneLoader(host_, types_, *this, file, doc).BuildObjects();  // a scene: built, then dropped
    return;
  }
  Object* loaded = LoadDocument(path, file, doc);
  if (auto* prototype = dynamic_cast<GameObject*>(loaded)) {
    // The entry goes before the object, so templates_ holds no dangling pointer while the
    // prototype is being destroyed.
    templates_.erase(key);
    delete prototype;
  } else {
    assets_.erase(key);
  }
}

std::string AssetDatabase::PathOf(const Object& object) const {
  // Both maps are keyed by path, so finding an object means comparing addresses one by one.
  for (const auto& [path, asset] : assets_)
    if (asset.get() == &object) return path;
  for (const auto& [path, prototype] : templates_)
    if (prototype == &object) return path;
  return {};
}

void AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset) {
  asset->path_ = path;
  // An asset already listed under this path is replaced and destroyed.
  assets_[std::move(path)] = std::move(asset);
}

void AssetDatabase::ForgetPrototype(GameObject& prototype) {
  for (auto it = templates_.begin(); it != templates_.end(); ++it)
    if (it->second == &prototype) {
      // Erasing invalidates the iterator, so the loop must end here. The prototype itself is not
      // deleted.
      templates_.erase(it);
      return;
    }
}

}  // namespace platform
