#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace platform {

Scene::Scene(std::string name, std::string path, int buildIndex) : path_(std::move(path)), buildIndex_(buildIndex) {
  name_ = std::move(name);
}

Scene::~Scene() {
  for (GameObject* root : roots_) delete root;
}

void Scene::AddRoot(GameObject* object) { roots_.push_back(object); }

void Scene::RemoveRoot(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

}  // namespace platform
