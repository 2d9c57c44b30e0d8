/*
 * Loads, activates and unloads scenes and owns them meanwhile. Read builds a scene through the
 * reader, GoLive adds it to loaded_ and runs its hooks, and Unload removes it and destroys its
 * roots. The asynchronous calls queue Pending entries that Advance puts through these same
 * functions, one step per call. Between reading and activation a scene waits in loading_; the
 * persistent scene is held apart from both lists.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

SceneManager::SceneManager(SceneReader& reader) : reader_(reader) {}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::UnloadAll() {
  // Unload in reverse load order so later scenes' hooks can still reach earlier ones.
  while (!loaded_.empty()) Unload(*loaded_.back());
  // These scenes never went live, so none of their hooks ran and a plain delete is enough.
  for (Scene* s : loading_) delete s;
  loading_.clear();
  if (persistent_) {
    // Not in loaded_, so Unload would refuse it. Going last keeps it available to the other
    // scenes' hooks.
    Destroy(persistent_);
    persistent_ = nullptr;
  }
}

void SceneManager::ReadBuildOrder() { buildPaths_ = reader_.ReadBuildOrder(); }

std::string SceneManager::PathOfBuildIndex(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCountInBuild()) return {};
  return buildPaths_[buildIndex];
}

int SceneManager::BuildIndexOf(std::string_view nameOrPath) const {
  for (int i = 0; i < SceneCountInBuild(); ++i) {
    const std::string& p = buildPaths_[i];
    // For "scenes/Level1.json" both the full path and "Level1" match. When two paths share a stem,
    // the lower index wins.
    if (p == nameOrPath || std::filesystem::path(p).stem().string() == nameOrPath) return i;
  }
  return -1;
}

// The returned scene is in no list yet: the caller must pass it to GoLive or put it in loading_,
// or nothing owns it.
Scene* SceneManager::Read(int buildIndex) {
  const std::string path = PathOfBuildIndex(buildIndex);
  if (path.empty()) {
    LoadFailed("scene load: no scene with build index " + std::to_string(buildIndex) + " in the build");
    return nullptr;
  }
  auto* scene = new Scene(std::filesystem::path(path).stem().string(), path, buildIndex);
  if (auto error = reader_.ReadScene(*scene)) {
    LoadFailed("scene load failed: " + *error);
    // Also deletes any roots the reader had added before it failed.
    delete scene;
    return nullptr;
  }
  return scene;
}

void SceneManager::GoLive(Scene& scene) {
  // Listing the scene and choosing the active one come before the hooks, which may look scenes up
  // or create objects.
  loaded_.push_back(&scene);
  if (!active_) active_ = &scene;
  // Must precede SetFlags: objects of a scene that is not live are dormant and would all stay
  // inactive.
  scene.live_ = true;
  // Every object reads as active before the first creation hook runs, so hooks can find each other.
  for (GameObject* root : scene.roots_) root->SetFlags(true);
  // A hook may move its object out of the scene (kept across loads) or destroy it, which would shift
  // the roots under an index: walk the roots as they were. Roots created meanwhile ran their hooks then.
  std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
  for (const Ref<GameObject>& root : roots)
    if (GameObject* r = root.Get()) r->ApplyActivation();
  if (liveListener_) liveListener_(scene);
}

Scene* SceneManager::Load(int buildIndex) {
  Scene* scene = Read(buildIndex);
  if (scene) GoLive(*scene);
  return scene;
}

Scene* SceneManager::Load(std::string_view name) {
  const int index = BuildIndexOf(name);
  if (index < 0) {
    LoadFailed("scene load: no scene named \"" + std::string(name) + "\" in the build");
    return nullptr;
  }
  return Load(index);
}

void SceneManager::LoadFailed(std::string message) {
  // Logged first, because the move below gives the text away.
  Log::Error(message);
  loadFailures_.push_back(std::move(message));
}

std::shared_ptr<AsyncOperation> SceneManager::FailedLoad(std::string message) {
  LoadFailed(std::move(message));
  auto op = std::make_shared<AsyncOperation>();
  op->Complete(false);
  return op;
}

// Unlike FailedLoad, this leaves loadFailures_ alone, so a refused unload does not count as a
// failed load.
std::shared_ptr<AsyncOperation> SceneManager::Failed(std::string message) {
  Log::Error(message);
  auto op = std::make_shared<AsyncOperation>();
  op->Complete(false);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(int buildIndex) {
  // A bad index fails here, at once; a scene that cannot be read fails only when Advance reaches
  // it.
  if (PathOfBuildIndex(buildIndex).empty())
    return FailedLoad("scene load: no scene with build index " + std::to_string(buildIndex) + " in the build");
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Pending::LoadRead, buildIndex, nullptr, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(std::string_view name) {
  const int index = BuildIndexOf(name);
  if (index < 0) return FailedLoad("scene load: no scene named \"" + std::string(name) + "\" in the build");
  return LoadAsync(index);
}

bool SceneManager::Unload(Scene& scene) {
  auto it = std::find(loaded_.begin(), loaded_.end(), &scene);
  if (it == loaded_.end()) return false;
  // Removed before its hooks run, so lookups and SetActiveScene no longer accept it.
  loaded_.erase(it);
  // The oldest remaining scene takes over: with A, B and C loaded and A active, unloading A makes
  // B active.
  if (active_.Get() == &scene) active_ = loaded_.empty() ? nullptr : loaded_.front();
  Destroy(&scene);
  return true;
}

// DestroyNow takes each root out of roots_, which is what ends the loop. Roots that hooks add
// meanwhile are destroyed too, as the list is tested again every time.
void SceneManager::Destroy(Scene* scene) {
  // Its objects' hooks run below; lookups from them no longer see this scene.
  scene->live_ = false;
  // Each root is destroyed with its hooks, last root first.
  while (!scene->roots_.empty()) scene->roots_.back()->DestroyNow();
  delete scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(int buildIndex) {
  Scene* scene = SceneByBuildIndex(buildIndex);
  if (!scene) return Failed("scene unload: no loaded scene with build index " + std::to_string(buildIndex));
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Pending::Unload, buildIndex, scene, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadAsync(std::string_view name) {
  Scene* scene = SceneByName(name);
  if (!scene) return Failed("scene unload: no loaded scene named \"" + std::string(name) + "\"");
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({Pending::Unload, scene->BuildIndex(), scene, op});
  return op;
}

void SceneManager::Advance() {
  // One step for every operation that was pending when the frame began; new ones wait a frame.
  const std::size_t n = pending_.size();
  // With a load of A and an unload of B queued, n is 2: A is read and queued again at the back, B
  // is unloaded, and A goes live in the next call.
  for (std::size_t i = 0; i < n; ++i) {
    // Taken off the queue before it runs, since hooks may queue further operations.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    switch (p.kind) {
      case Pending::LoadRead: {
        p.scene = Read(p.buildIndex);
        if (!p.scene) {
          p.op->Complete(false);
          break;
        }
        loading_.push_back(p.scene);
        p.op->SetProgress(0.9f);
        p.kind = Pending::LoadActivate;
        pending_.push_back(std::move(p));
        break;
      }
      case Pending::LoadActivate:
        // Leaves loading_ before going live, so the scene is never in both lists and UnloadAll
        // cannot delete it twice.
        loading_.erase(std::find(loading_.begin(), loading_.end(), p.scene));
        GoLive(*p.scene);
        p.op->Complete(true);
        break;
      case Pending::Unload: {
        // The scene may have been unloaded since the request, so the pointer is only compared
        // until it is found in loaded_. If it is gone, the operation completes as failed.
        const bool loaded = std::find(loaded_.begin(), loaded_.end(), p.scene) != loaded_.end();
        if (loaded) Unload(*p.scene);
        p.op->Complete(loaded);
        break;
      }
    }
  }
}

Scene* SceneManager::SceneAt(int index) const {
  return index >= 0 && index < SceneCount() ? loaded_[index] : nullptr;
}

Scene* SceneManager::SceneByName(std::string_view name) const {
  for (Scene* s : loaded_)
    if (s->Name() == name || s->Path() == name) return s;
  return nullptr;
}

Scene* SceneManager::SceneByBuildIndex(int buildIndex) const {
  // Scenes made by CreateScene all carry -1, so a negative index must match none of them.
  for (Scene* s : loaded_)
    if (s->BuildIndex() == buildIndex && buildIndex >= 0) return s;
  return nullptr;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  if (std::find(loaded_.begin(), loaded_.end(), &scene) == loaded_.end()) return false;
  active_ = &scene;
  return true;
}

Scene& SceneManager::PersistentScene() {
  if (!persistent_) {
    persistent_ = new Scene("KeptAcrossLoads", "", -1);
    // Set directly instead of through GoLive, so this scene is not counted as loaded, never
    // becomes active by default and does not reach the listener.
    persistent_->live_ = true;
  }
  return *persistent_;
}

void SceneManager::KeepAcrossLoads(GameObject& root) {
  Scene& keep = PersistentScene();
  if (root.scene_ == &keep) return;
  // The object must have no parent: RemoveRoot searches only the roots, so a child would end up
  // both under its parent and among the kept roots.
  if (root.scene_) root.scene_->RemoveRoot(&root);
  keep.AddRoot(&root);
  root.AdoptScene(&keep);
}

Scene& SceneManager::CreateScene(std::string name) {
  auto* scene = new Scene(std::move(name), "", -1);
  // There are no roots yet, so no hook runs, but the scene is listed, may become the active one
  // and is passed to the listener.
  GoLive(*scene);
  return *scene;
}

}  // namespace platform
