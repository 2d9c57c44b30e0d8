#include "platform/scene/Scene.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/GameObject.h"

namespace platform {

Scene::Scene(std::string name, std::string path, int buildIndex) : path_(std::move(path)), buildIndex_(buildIndex) {
  name_ = std::move(name);
}

Scene::~Scene() {
  for (GameObject* root : roots_) delete root;
}

namespace {
std::size_t CountWithDescendants(const Transform& t) {
  // Starts at 1 for the object itself: a root with two children, one of which has a child, gives
  // 4.
  std::size_t n = 1;
  for (int i = 0; i < t.ChildCount(); ++i) n += CountWithDescendants(*t.Child(i));
  return n;
}
}  // namespace

std::size_t Scene::ObjectCount() const {
  std::size_t n = 0;
  for (const GameObject* root : roots_) n += CountWithDescendants(root->transform());
  return n;
}

void Scene::AddRoot(GameObject* object) { roots_.push_back(object); }

void Scene::RemoveRoot(GameObject* object) {
  // From the back: an unload destroys the last root first and new objects go last, so the usual
  // removal is the end's and a scene of many roots unloads in linear time.
  auto it = std::find(roots_.rbegin(), roots_.rend(), object);
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

}  // namespace platform
