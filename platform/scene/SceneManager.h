#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SmallFunction.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneReader.h"

namespace platform {

class GameObject;

/// The build order and the loaded scenes. Loads are additive: a loaded scene stays until unloaded.
/// Index 0 of the build order is the boot scene.
class SceneManager {
 public:
  /// Reads the build order and the scenes through `reader`, which must outlive it.
  explicit SceneManager(SceneReader& reader);
  ~SceneManager();

  /// Reads the build order (assets/build.json). Throws DataError when it is missing or broken.
  void ReadBuildOrder();
  int SceneCountInBuild() const { return static_cast<int>(buildPaths_.size()); }
  /// Path of a build index relative to the assets folder, or "" when out of range.
  std::string PathOfBuildIndex(int buildIndex) const;
  /// Build index of a scene name (file stem) or path, or -1.
  int BuildIndexOf(std::string_view nameOrPath) const;

  /// Loads a scene of the build at once and makes its objects live; returns null (and logs) on failure.
  Scene* Load(int buildIndex);
  Scene* Load(std::string_view name);
  /// Loads over the next frames: read and built in the next frame, live in the one after.
  std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name);
  /// What went wrong with each scene load that failed since the start (the logged message), oldest
  /// first: loads at once and asynchronous, by index and by name. A run checks it to stop when a scene
  /// it needed is missing.
  const std::vector<std::string>& LoadFailures() const { return loadFailures_; }
  /// Unloads at once: disable and destroy hooks run, the objects are gone.
  bool Unload(Scene& scene);
  /// Unloads every scene at once, the scene kept across loads too, latest first; lookups made by their
  /// hooks still see the scenes not yet gone.
  void UnloadAll();
  /// Unloads in the next frame. A scene that is not loaded gives an operation that fails at once.
  std::shared_ptr<AsyncOperation> UnloadAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> UnloadAsync(std::string_view name);

  /// Loaded scenes in load order (the scene that survives loads is not counted).
  int SceneCount() const { return static_cast<int>(loaded_.size()); }
  /// Loads and unloads asked for that have not finished.
  std::size_t PendingOperations() const { return pending_.size(); }
  Scene* SceneAt(int index) const;
  Scene* SceneByName(std::string_view name) const;
  Scene* SceneByBuildIndex(int buildIndex) const;
  const std::vector<Scene*>& LoadedScenes() const { return loaded_; }

  /// Where objects created at run time without a parent go. Null before any scene is loaded.
  Scene* ActiveScene() const { return active_.Get(); }
  bool SetActiveScene(Scene& scene);
  /// The scene for objects kept across loads; created on first use.
  Scene& PersistentScene();
  /// The same, or null while nothing was kept.
  Scene* PersistentSceneIfAny() const { return persistent_; }
  /// Moves a root object to the scene that survives loads; no hook runs.
  void KeepAcrossLoads(GameObject& root);
  /// A scene not in the build, for code-built worlds and tests.
  Scene& CreateScene(std::string name);

  /// Advances pending asynchronous operations; called by the engine once per frame.
  void Advance();

  /// Called with each scene once it has gone live, after its objects' creation hooks; the engine
  /// passes it on to the data assets.
  void SetLiveListener(SmallFunction<void(Scene&)> listener) { liveListener_ = std::move(listener); }

 private:
  struct Pending {
    enum Kind { LoadRead, LoadActivate, Unload } kind;
    int buildIndex;
    Scene* scene = nullptr;
    std::shared_ptr<AsyncOperation> op;
  };
  Scene* Read(int buildIndex);
  void GoLive(Scene& scene);
  void Destroy(Scene* scene);
  std::shared_ptr<AsyncOperation> Failed(std::string message);
  void LoadFailed(std::string message);
  std::shared_ptr<AsyncOperation> FailedLoad(std::string message);

  SceneReader& reader_;
  std::vector<std::string> buildPaths_;
  std::vector<Scene*> loaded_;
  std::vector<Scene*> loading_;  // built but not yet live
  Scene* persistent_ = nullptr;
  Ref<Scene> active_;
  std::deque<Pending> pending_;
  std::vector<std::string> loadFailures_;
  SmallFunction<void(Scene&)> liveListener_;
};

}  // namespace platform
