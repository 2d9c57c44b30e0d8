/*
 * Builds a tree of objects from a parsed document in two passes. The first, Build, walks the JSON
 * recursively, creates objects and components, records their ids in ids_ and queues component
 * fields in pending_. The second, ReadAllFields, fills those fields with the loader itself as the
 * reference resolver, so a reference may name an object that appears later in the document.
 * Finished roots wait in roots_ until they are handed over, or deleted if either pass throws.
 */
#include "platform/data/SceneLoader.h"

#include <algorithm>

#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/DataLimits.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/BuildAccess.h"
#include "platform/scene/Scene.h"

namespace platform {

// The document is held by reference and pending_ points into it, so it must stay alive and
// unchanged while the loader builds. The file name is the loader's own copy, which the readers
// refer to.
SceneLoader::SceneLoader(ObjectHost& host, TypeRegistry& types, AssetDatabase& assets, std::string file,
                         const Json& document)
    : host_(host), types_(types), assets_(assets), file_(std::move(file)), document_(document) {}

// Always throws, so the code after a failed check can rely on the condition it tested.
void SceneLoader::Fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }

// BuildObjects finishes both passes before the first root is added, so an error in the document
// leaves the scene without any of its objects.
void SceneLoader::LoadInto(Scene& scene) {
  for (std::unique_ptr<GameObject>& root : BuildObjects()) BuildAccess::AddRoot(scene, *root.release());
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::BuildObjects() {
  try {
    if (!document_.is_object()) Fail("", "expected an object with \"objects\"");
    RequireKnownMembers(document_, {"objects"}, file_, "");
    auto objects = document_.find("objects");
    if (objects == document_.end() || !objects->is_array()) Fail("/objects", "expected an array of objects");
    for (std::size_t i = 0; i < objects->size(); ++i) {
      GameObject* root = Build((*objects)[i], "/objects/" + std::to_string(i), nullptr, 1);
      roots_.push_back(root);
    }
    ReadAllFields();
  } catch (...) {
    // Only finished roots are in roots_; the root being built when the error came was already
    // deleted by Build.
    for (GameObject* root : roots_) delete root;
    roots_.clear();
    throw;
  }
  std::vector<std::unique_ptr<GameObject>> built;
  for (GameObject* root : roots_) built.emplace_back(root);
  // The unique pointers own the roots now, so the raw copies are dropped to keep a later failure
  // from deleting them again.
  roots_.clear();
  return built;
}

// Takes exactly one "root", which unlike the list of "objects" is required to be a single object.
// On success the caller gets a raw pointer that the loader's destructor does not delete.
GameObject* SceneLoader::LoadPrototype() {
  try {
    if (!document_.is_object()) Fail("", "expected an object with \"root\"");
    RequireKnownMembers(document_, {"root"}, file_, "");
    auto root = document_.find("root");
    if (root == document_.end()) Fail("/root", "a template needs a \"root\" object");
    roots_.push_back(Build(*root, "/root", nullptr, 1));
    ReadAllFields();
  } catch (...) {
    for (GameObject* r : roots_) delete r;
    roots_.clear();
    throw;
  }
  return roots_.front();
}

// The fallback covers an absent member only; one that is present but not a string, null included,
// fails.
std::string SceneLoader::String(const Json& j, const std::string& path, const char* key, std::string fallback) const {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_string()) Fail(path + "/" + key, "expected a string");
  return it->get<std::string>();
}

namespace {
/// Levels of the tree under and including `t`.
int TreeHeight(const Transform& t) {
  // An object without children has height 1, and one with a single childless child has height 2.
  int below = 0;
  for (const Transform* child : t.Children()) below = std::max(below, TreeHeight(*child));
  return below + 1;
}
}  // namespace

GameObject* SceneLoader::Build(const Json& j, const std::string& path, Transform* parent, int depth) {
  if (!j.is_object()) Fail(path, "expected an object");
  // Refused before going deeper, so no tree in the data can exhaust the stack of this or any later walk.
  if (depth > kMaxObjectDepth) Fail(path, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  RequireKnownMembers(
      j, {"name", "id", "active", "layer", "position", "rotation", "scale", "components", "children", "template"},
      file_, path);
  GameObject* o = j.contains("template") ? CopyTemplate(j, path, depth) : BuildAccess::NewObject(host_, "");
  // Until it is attached to a parent or returned as a root, the object is ours to delete on failure.
  std::unique_ptr<GameObject> owned;
  // A child is linked before anything else is read, so a later failure reaches it through its
  // root's tree and `owned` stays empty for it. Only a root is held by `owned`.
  if (parent)
    BuildAccess::AddChild(*parent, o->transform());
  else
    owned.reset(o);
  // These steps run after the template copy, so the name, placement and flags given on the
  // instance replace the copied ones.
  ReadObject(j, path, *o);
  ReadPlacement(j, path, o->transform());
  BuildComponents(j, path, *o);
  if (auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) Fail(path + "/children", "expected an array of objects");
    for (std::size_t i = 0; i < children->size(); ++i)
      Build((*children)[i], path + "/children/" + std::to_string(i), &o->transform(), depth + 1);
  }
  owned.release();
  return o;
}

GameObject* SceneLoader::CopyTemplate(const Json& j, const std::string& path, int depth) {
  const std::string ref = String(j, path, "template", "");
  // An rfind limited to position 0 is a prefix test; the substr(6) below then drops "asset:".
  if (ref.rfind("asset:", 0) != 0) Fail(path + "/template", "expected \"asset:PATH\" of a template");
  GameObject* prototype = nullptr;
  // Rethrown at the instance's own path, so the message shows both which object asked for the
  // template and what was wrong inside it.
  try {
    prototype = assets_.LoadTemplate(ref.substr(6));
  } catch (const DataError& e) {
    Fail(path + "/template", std::string("the template failed to load: ") + e.what());
  }
  if (j.contains("components") || j.contains("children"))
    Fail(path, "an instance of a template cannot add components or children");
  // The instance's level and the template's height both count the template's root, hence the minus
  // 1: a template of height 2 placed at depth 3 reaches level 3 - 1 + 2 = 4.
  if (depth - 1 + TreeHeight(prototype->transform()) > kMaxObjectDepth)
    Fail(path + "/template", "with the template's objects the tree is deeper than " + std::to_string(kMaxObjectDepth) +
                                 " levels");
  GameObject* copy = Cloner(host_).CopyDormant(*prototype);
  // A copy placed in a scene is one of the template's copies as much as an instantiated one.
  if (!prototype->transform().Parent()) BuildAccess::SetOrigin(*copy, *prototype);
  return copy;
}

void SceneLoader::ReadObject(const Json& j, const std::string& path, GameObject& o) {
  // Without a "name", a template's copy keeps the name it was copied with and a new object is
  // called "Object".
  o.SetName(String(j, path, "name", j.contains("template") ? o.Name() : std::string("Object")));
  if (j.contains("id")) {
    const std::string id = String(j, path, "id", "");
    // Objects and components share one id table, so an id must be unique across both within the
    // document.
    if (!ids_.emplace(id, &o).second) Fail(path + "/id", "duplicate id \"" + id + "\"");
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) Fail(path + "/active", "expected true or false");
    BuildAccess::SetActiveSelf(o, it->get<bool>());
  }
  if (auto it = j.find("layer"); it != j.end()) {
    // Unsigned numbers are compared as unsigned, so a huge value cannot wrap into the range; the
    // signed branch refuses negatives such as -1, and a fraction such as 3.0 is not an integer at
    // all.
    const bool valid = it->is_number_unsigned() ? it->get<uint64_t>() <= 31
                                                : it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31;
    if (!valid) Fail(path + "/layer", "expected a layer 0 to 31");
    o.SetLayer(static_cast<int>(it->get<int64_t>()));
  }
}

void SceneLoader::ReadPlacement(const Json& j, const std::string& path, Transform& t) {
  // Placement goes through the same field reader as components, for the same messages.
  Vec3 position = t.LocalPosition(), scale = t.LocalScale();
  Quat rotation = t.LocalRotation();
  auto read = [&](const char* key, auto& out) {
    if (auto it = j.find(key); it != j.end()) {
      // JsonReader looks fields up by name in an object, so the single value is wrapped in one.
      // Numbers and rotations need neither resolver nor types, hence the nulls.
      Json wrapper = Json::object();
      wrapper[key] = *it;
      JsonReader reader(wrapper, file_, path, nullptr, nullptr);
      reader(key, out);
    }
  };
  read("position", position);
  read("rotation", rotation);
  read("scale", scale);
  BuildAccess::SetLocalPlacement(t, position, rotation, scale);
  BuildAccess::MarkMoved(t);
}

void SceneLoader::BuildComponents(const Json& j, const std::string& path, GameObject& o) {
  auto comps = j.find("components");
  if (comps == j.end()) return;
  if (!comps->is_array()) Fail(path + "/components", "expected an array of components");
  for (std::size_t i = 0; i < comps->size(); ++i) {
    const std::string cpath = path + "/components/" + std::to_string(i);
    const Json& c = (*comps)[i];
    if (!c.is_object()) Fail(cpath, "expected an object");
    RequireKnownMembers(c, {"type", "id", "enabled", "fields"}, file_, cpath);
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) Fail(cpath + "/type", "expected a component type name");
    const TypeInfo* info = types_.Find(type->get<std::string>());
    if (!info || !info->isComponent) Fail(cpath + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
    // The cast relies on the isComponent check just above.
    auto* component = static_cast<Component*>(info->create().release());
    // The object takes ownership before the enabled flag and id are checked, so a failure there
    // does not leak the component. The raw pointer stays in use for the rest of the loop.
    BuildAccess::AddComponent(o, std::unique_ptr<Component>(component), info);
    if (auto en = c.find("enabled"); en != c.end()) {
      if (!en->is_boolean()) Fail(cpath + "/enabled", "expected true or false");
      BuildAccess::SetEnabled(*component, en->get<bool>());
    }
    if (auto id = c.find("id"); id != c.end()) {
      if (!id->is_string()) Fail(cpath + "/id", "expected a string");
      if (!ids_.emplace(id->get<std::string>(), component).second)
        Fail(cpath + "/id", "duplicate id \"" + id->get<std::string>() + "\"");
    }
    if (auto f = c.find("fields"); f != c.end()) {
      if (!f->is_object()) Fail(cpath + "/fields", "expected an object");
      // Stores a pointer into the document, not a copy of the fields.
      pending_.push_back({component, &*f, cpath + "/fields"});
    }
  }
}

// Must run after every Build call, when ids_ is complete: a "#id" met earlier could name an object
// not yet built. Finish then rejects members that no field took.
void SceneLoader::ReadAllFields() {
  for (const PendingFields& p : pending_) {
    JsonReader reader(*p.fields, file_, p.path, this, &types_);
    p.component->Type()->read(*p.component, reader);
    reader.Finish();
  }
  pending_.clear();
}

Object* SceneLoader::Resolve(std::string_view reference) {
  // A bare "#" has no id after it and resolves to null, as does an unknown id; the reader turns
  // null into an error at the field's path.
  if (reference.size() > 1 && reference[0] == '#') {
    auto it = ids_.find(std::string(reference.substr(1)));
    return it == ids_.end() ? nullptr : it->second;
  }
  if (reference.rfind("asset:", 0) == 0) return assets_.Load(reference.substr(6));
  return nullptr;
}

std::string SceneLoader::Describe(const Object& object) const {
  // The table is keyed by id, so finding an object's id means a linear search. An id in this file
  // is preferred to an asset path, and an object with neither is described by its plain name.
  for (const auto& [id, o] : ids_)
    if (o == &object) return "#" + id;
  const std::string path = assets_.PathOf(object);
  return path.empty() ? object.Name() : "asset:" + path;
}

}  // namespace platform
