#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class GameObject;

/// A loaded scene: it owns its root objects. Hooks of its objects run only once it is live (fully loaded).
/// Held by scripts as Ref<Scene>, which reads as empty after the scene is unloaded.
class Scene final : public Object {
 public:
  ~Scene() override;

  int BuildIndex() const { return buildIndex_; }
  const std::string& Path() const { return path_; }
  bool IsLoaded() const { return live_; }
  const std::vector<GameObject*>& RootObjects() const { return roots_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  /// The scene's objects at every depth, switched off ones too.
  std::size_t ObjectCount() const;
  /// Room for every object of the scene at its root, so that unparenting any of them in play (an item
  /// handed on, set down) allocates nothing.
  void ReserveRootsForAll() { roots_.reserve(ObjectCount()); }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class BuildAccess;

  Scene(std::string name, std::string path, int buildIndex);
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);

  std::string path_;
  int buildIndex_;
  bool live_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace platform
