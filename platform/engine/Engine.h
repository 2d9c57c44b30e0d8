#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/FunctionRef.h"
#include "platform/core/Math.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/FramePacer.h"
#include "platform/engine/Screen.h"
#include "platform/events/ListenerList.h"
#include "platform/engine/StandardSystems.h"
#include "platform/engine/UpdateList.h"
#include "platform/routine/DelayedCalls.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/ComponentIndex.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectHost.h"

namespace platform {

class Scene;
class SceneManager;
class TypeRegistry;
class AssetDatabase;
class KeyValueStore;
class BackgroundWriter;
class SceneFiles;
class SpareCopies;

struct EngineConfig {
  /// Folder holding build.json, scenes, templates and data assets.
  std::filesystem::path assetsDir = "assets";
  /// Where the save file and the key-value store live.
  std::filesystem::path persistentDir;
  /// The application's own data folder (read-mostly files shipped with the game); empty means the
  /// parent of the assets folder.
  std::filesystem::path dataDir;
  float fixedDeltaTime = 0.02f;
  /// Headless runs step every frame by this many seconds; empty means real time, measured by the
  /// engine's frame pacer.
  std::optional<float> fixedFrameTime;
  uint64_t seed = 0;
};

/// Runs the frame loop and owns everything that lives for the run: scenes, assets, routines,
/// delayed calls, the key-value store and the engine systems. One engine exists at a time.
class Engine final : private ObjectHost {
 public:
  /// `types` must outlive the engine; components and assets are created from it.
  Engine(EngineConfig config, TypeRegistry& types);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine. Asking when none exists is a programmer error (test Exists() first).
  static Engine& Current() {
    HF_ASSERT(current_, "Engine::Current() with no engine running");
    return *current_;
  }
  static bool Exists() { return current_ != nullptr; }

  const EngineConfig& Config() const { return config_; }
  /// The application's data folder.
  std::filesystem::path DataDir() const {
    return config_.dataDir.empty() ? std::filesystem::absolute(config_.assetsDir).parent_path() : config_.dataDir;
  }
  TypeRegistry& Types() { return types_; }
  SceneManager& Scenes() { return *scenes_; }
  AssetDatabase& Assets() { return *assets_; }
  KeyValueStore& Prefs() { return *prefs_; }
  /// Writes the files the game keeps (the save file, the key-value store) off the frame.
  BackgroundWriter& Writer() { return *writer_; }
  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Delayed() { return delayed_; }

  /// Runs one frame. `deltaTime` overrides the configured frame time. It never waits: pacing real
  /// time is the loop's, through `Pacer()`.
  void Step(std::optional<float> deltaTime = std::nullopt);
  void StepFrames(int frames);
  /// Steps frames until at least `seconds` of simulated time have passed.
  void Simulate(float seconds);

  // Clock.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double Now() const { return time_; }
  uint64_t FrameCount() const { return frame_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale; }
  /// Frames per second that real-time runs aim at where the display does not pace them (no vsync);
  /// -1, the default, aims at FramePacer::kDefaultFrameRate.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Measures real-time frames and waits for the next one; the one place that paces real time.
  FramePacer& Pacer() { return pacer_; }

  // Screen.
  /// The screen in pixels: 1280 x 720 unless the window backend sets its drawable size.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  /// Each side at least 1 pixel.
  void SetScreenSize(int width, int height);
  /// The part of the screen nothing covers, as insets from its edges in pixels (none by default).
  const ScreenInsets& SafeAreaInsets() const { return safeArea_; }
  void SetSafeAreaInsets(const ScreenInsets& insets) { safeArea_ = insets; }

  // Application state.
  /// Sends the pause or resume hook to every component and flushes the key-value store on pause.
  void SetPaused(bool paused);
  /// The player left the game: the window lost focus or was minimised, the page was hidden. The window
  /// backend calls it before pausing; a pause menu opens on it (`FocusLost`), while a pause asked for by
  /// code (a save in a test) opens nothing.
  void LoseFocus() { focusLost_.Invoke(); }
  EventList<>& FocusLost() { return focusLost_; }
  bool Paused() const { return paused_; }
  /// Sends the quit hook, flushes the store and asks the loop to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // Objects.
  /// A new active object; without a parent it goes into the active scene.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// A new object in no scene, made ahead of its use: it runs no hook and no lookup finds it (with the
  /// components added to it meanwhile) until `SetParent` puts it under an object of a scene, which
  /// then costs what CreateObject's own SetParent would. One that never joins is destroyed with
  /// DestroyImmediate.
  GameObject* CreateDetachedObject(std::string name);
  /// Deep copy of `original` and its subtree. References inside the copy point into the copy; others
  /// stay. Creation hooks run before it returns (when the copy is active).
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  template <class T>
  T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(originalComponent.gameObject(), parent);
    return copy->template GetComponent<T>();
  }
  /// Keeps up to `count` spares for copies of the template `prototype` (the root of a template
  /// asset), and makes them now: a copy of it destroyed whole is kept, emptied, and the next copy is
  /// made in it, the same copy without taking anything from the heap (SpareCopies).
  void KeepSpareCopies(const GameObject& prototype, int count);
  /// Spares kept now for copies of `prototype`.
  int SpareCopyCount(const GameObject& prototype) const;
  /// Destroyed at the end of this frame: it still reads as alive until then.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// Destroyed now, with its disable and destroy hooks.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  /// Moves a root object to the scene that survives scene loads.
  void KeepAcrossLoads(GameObject& object);

  // Lookups by type across all live scenes, in the order the components were made. They go through
  // the engine's index of components by type (ComponentIndex), so their cost follows the number of
  // components of that type, not the size of the scenes. T may be a component type or an interface.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    index_.ForEach<T>(includeInactive, [&](T& t) {
      found = &t;
      return false;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
  }
  /// As FindObjectsOfType, into `out` (cleared first), so a caller that keeps its list allocates
  /// nothing once the list has grown.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    index_.ForEach<T>(includeInactive, [&](T& t) {
      out.push_back(&t);
      return true;
    });
  }
  template <class T>
  int CountObjectsOfType(bool includeInactive = false) const {
    int n = 0;
    index_.ForEach<T>(includeInactive, [&](T&) {
      ++n;
      return true;
    });
    return n;
  }
  /// The first active object with this name, or null.
  GameObject* Find(std::string_view name) const;

  // Routines and delayed calls.
  RoutineHandle StartRoutine(Component& owner, Routine routine) { return routines_.Start(owner, std::move(routine)); }
  /// Runs `action` after `seconds`; with an owner, not if the owner is destroyed first.
  DelayedCallHandle CallLater(float seconds, Action action, const Object* owner = nullptr);
  /// Calls the registered operation `operation` of `component` after `seconds`. Logs an error and
  /// schedules nothing if the type has no such operation.
  DelayedCallHandle CallLater(Component& component, std::string_view operation, float seconds);

  // The standard systems, which every engine has (StandardSystems.h).
  PhysicsWorld& Physics() const { return *standard_.physics; }
  InputSystem& Input() const { return *standard_.input; }
  KeyboardSystem& Keyboard() const { return *standard_.keyboard; }
  UiSystem& Ui() const { return *standard_.ui; }
  RenderSystem& Rendering() const { return *standard_.render; }
  AudioSystem& Audio() const { return *standard_.audio; }
  TweenEngine& Tweens() const { return *standard_.tweens; }
  /// The same as pointers, which read as null once the engine has begun to take its systems down.
  const StandardSystems& Standard() const { return standard_; }

  // Other systems (the window's, tests').
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  /// The first system of type T, or null. The standard systems have typed accessors above.
  template <class T>
  T* System() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  /// Number of scene objects alive (template prototypes included).
  std::size_t ObjectCount() const { return ObjectHost::ObjectCount(); }

 private:
  /// Visits components of loaded scenes until `fn` returns false.
  void ForEachComponent(bool includeInactive, FunctionRef<bool(Component&)> fn) const;

  // What the object model asks of its engine.
  void ComponentAdded(Component& component) override { index_.Add(component); }
  void ComponentRemoved(Component& component) override { index_.Remove(component); }
  void ComponentEnabled(Component& component, uint8_t phases) override;
  void ComponentDisabled(Component& component) override;
  void PhaseDropped(Component& component, FramePhase phase) override;
  void StopRoutines(Component& component) override { routines_.StopAll(component); }
  void CancelDelayedCalls(const Object& owner) override { delayed_.CancelAll(owner.Id()); }
  const TypeInfo* TypeOf(const Component& component) const override;
  void PrototypeDestroyed(GameObject& prototype) override;
  void LayerChanged(GameObject& object, int previous) override;
  bool KeepForReuse(GameObject& root) override;

  /// The scene that objects made without a parent join: the active one, else a new one.
  Scene& SceneForNewRoots();
  UpdateList& ListOf(FramePhase phase);
  /// Sizes the update lists and the start queue for every component of the loaded scenes, and each
  /// scene's roots for all its objects.
  void ReserveForLoadedScenes();
  void RunStarts();
  void FlushDestroys();
  void RunFixedStep();

  static inline Engine* current_ = nullptr;

  EngineConfig config_;
  TypeRegistry& types_;
  // Before everything that owns objects (assets, scenes), so it outlives them.
  ComponentIndex index_;
  std::unique_ptr<BackgroundWriter> writer_;  // outlives the store, which hands it its writes
  std::unique_ptr<KeyValueStore> prefs_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<SceneFiles> sceneFiles_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<SpareCopies> copies_;
  RoutineScheduler routines_;
  DelayedCalls delayed_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  StandardSystems standard_;

  UpdateList fixedUpdates_{FramePhase::FixedUpdate};
  UpdateList updates_{FramePhase::Update};
  UpdateList lateUpdates_{FramePhase::LateUpdate};
  std::vector<Ref<Component>> startQueue_, startWork_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  double time_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t frame_ = 0;
  uint64_t fixedStep_ = 0;
  int targetFrameRate_ = -1;
  int screenWidth_ = Screen::kDefaultWidth;
  int screenHeight_ = Screen::kDefaultHeight;
  ScreenInsets safeArea_;
  EventList<> focusLost_;
  bool inFixedStep_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  FramePacer pacer_;
};

}  // namespace platform
