/*
 * Owns the subsystems and drives them one frame at a time through Step, which sets the clock and
 * then runs every phase in a fixed order. Enabling a component fills the per-phase update lists
 * and the start queue that RunStarts drains, while Destroy only queues work that FlushDestroys
 * carries out near the end of the frame. Scenes going live make the lists reserve room ahead of
 * play. The Time and Screen statics read the one current engine, which the constructor registers
 * and the destructor clears.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/StandardSystems.h"
#include "platform/engine/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/Instantiate.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/SpareCopies.h"
#include "platform/data/TypeRegistry.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/routine/FramePool.h"
#include "platform/scene/BuildAccess.h"
#include "platform/scene/EngineAccess.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace platform {

Engine::Engine(EngineConfig config, TypeRegistry& types)
    : ObjectHost(*this), config_(std::move(config)), types_(types) {
  // Throwing before the assignment leaves the first engine registered: the destructor, which
  // clears current_, does not run for an engine whose constructor threw.
  if (current_) throw std::logic_error("only one engine may exist at a time");
  current_ = this;
  fixedDeltaTime_ = config_.fixedDeltaTime;
  Random::Seed(config_.seed);
  // Creation follows the references handed on: the store takes the writer, sceneFiles_ takes the
  // assets, and the scene manager takes sceneFiles_.
  writer_ = std::make_unique<BackgroundWriter>();
  prefs_ = std::make_unique<KeyValueStore>(config_.persistentDir, writer_.get());
  ObjectHost& host = *this;
  assets_ = std::make_unique<AssetDatabase>(host, types_, config_.assetsDir);
  sceneFiles_ = std::make_unique<SceneFiles>(host, types_, *assets_, config_.assetsDir);
  scenes_ = std::make_unique<SceneManager>(*sceneFiles_);
  copies_ = std::make_unique<SpareCopies>(host);
  // systems_ is read at each call, so systems added after this line hear of later scenes too.
  scenes_->SetLiveListener([this](Scene& scene) {
    assets_->SceneWentLive(scene);
    ReserveForLoadedScenes();
    for (auto& s : systems_) s->SceneWentLive(scene);
  });
  standard_ = InstallStandardSystems(*this);
}

Engine::~Engine() {
  // Scenes first (their hooks may still reach systems and assets), then systems, then assets. The scenes
  // are unloaded while the scene manager still stands, for hooks that look objects up.
  scenes_->UnloadAll();
  scenes_.reset();
  // Goes after the scenes, so copies destroyed by the unload can still be offered as spares.
  // KeepForReuse and PrototypeDestroyed check for the null pointer this leaves.
  copies_.reset();
  standard_ = {};
  systems_.clear();
  assets_.reset();
  // Late enough to include preferences that scene hooks and systems changed while shutting down.
  prefs_->Flush();
  current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The frame. Everything a frame does is in this function, in this order.
// ---------------------------------------------------------------------------------------------
void Engine::Step(std::optional<float> deltaTime) {
  float dt;
  // A delta from the caller wins over the configured frame time; the pacer is asked only when
  // neither is given.
  if (deltaTime) {
    dt = *deltaTime;
  } else if (config_.fixedFrameTime) {
    dt = *config_.fixedFrameTime;
  } else {
    dt = pacer_.BeginFrame();
  }
  ++frame_;
  unscaledDeltaTime_ = dt;
  // With dt 0.02 and a scale of 0.5, time_ moves on by 0.01 while unscaledDeltaTime_ stays 0.02.
  // Delayed calls are due on time_, so they slow down with it.
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  routines_.BeginFrame(frame_, time_);
  delayed_.BeginFrame(frame_);

  // 0. Scene loads and unloads that were asked for earlier progress one step.
  scenes_->Advance();

  // 1. Fixed steps, as many as the accumulated time holds.
  RunStarts();
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The tolerance lets a total that rounding left just short of a step still count as one.
  while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-7 && steps < 8) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
    RunFixedStep();
  }
  // With a step of 0.02 and 0.5 accumulated, eight steps use 0.16 and the other 0.34 is dropped.
  if (steps == 8) fixedAccumulator_ = 0;  // far behind: drop the backlog rather than spiral

  // 2. Input for this frame.
  for (auto& s : systems_) s->SampleInput();

  // 3. Start hooks, then frame updates.
  RunStarts();
  // A component enabled during the walk may be listed before its start hook has run; the check
  // holds its updates back until RunStarts has reached it.
  updates_.Walk([](Component& c) {
    if (c.HasStarted()) c.OnUpdate();
  });

  // 4. Routines, delayed calls, animation.
  routines_.ResumeFrame();
  delayed_.Run(frame_, time_);
  for (auto& s : systems_) s->Animate(deltaTime_);

  // 5. Late updates, then drawing.
  lateUpdates_.Walk([](Component& c) {
    if (c.HasStarted()) c.OnLateUpdate();
  });
  for (auto& s : systems_) s->Render();

  // 6. Deferred destroys take effect last, so everything this frame still saw the objects.
  FlushDestroys();
  // Follows the destroys, so preferences changed by their hooks are flushed in the same frame.
  prefs_->FlushIfChanged();
  for (auto& s : systems_) s->EndFrame();
}

void Engine::RunFixedStep() {
  ++fixedStep_;
  inFixedStep_ = true;
  // Component hooks run before the systems' fixed step, so what they set counts in this step, and
  // the routines resumed afterwards see its results.
  fixedUpdates_.Walk([](Component& c) {
    if (c.HasStarted()) c.OnFixedUpdate();
  });
  for (auto& s : systems_) s->FixedStep(fixedDeltaTime_);
  routines_.ResumeFixedStep(fixedStep_);
  inFixedStep_ = false;
}

void Engine::StepFrames(int frames) {
  // Quit is checked between frames, so a frame in which it is requested still runs to its end.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::Simulate(float seconds) {
  // The end lies on the scaled clock, so progress needs a time scale above zero: one second at
  // 0.25 per frame takes four frames at scale 1 and eight at 0.5. The margin avoids an extra frame
  // when rounding leaves time_ just short.
  const double end = time_ + seconds - 1e-6;
  const float dt = config_.fixedFrameTime.value_or(1.0f / 60);
  while (time_ < end && !quitRequested_) Step(dt);
}

void Engine::RunStarts() {
  while (!startQueue_.empty()) {
    // Start hooks may enable more components, which queue themselves while this batch is walked.
    // Swapping keeps the walked list unchanged, and the outer loop then takes the newcomers in the
    // same call.
    startWork_.swap(startQueue_);
    for (const Ref<Component>& ref : startWork_) {
      Component* c = ref.Get();
      // A component enabled twice before its start is queued twice, and the second entry is
      // skipped here. One that is inactive now loses its entry, but ComponentEnabled queues it
      // again next time because it has not started.
      if (!c || c->HasStarted() || !c->IsActiveAndEnabled()) continue;
      // Marked before the hook, so a component that disables and re-enables itself in OnStart is
      // not queued for a second start.
      EngineAccess::MarkStarted(*c);
      c->OnStart();
    }
    startWork_.clear();
  }
}

namespace {
constexpr std::size_t kRoutineFramesKept = 8;
constexpr std::size_t kRoutineFrameBytesKept = 1024;
}  // namespace

void Engine::ReserveForLoadedScenes() {
  // Inactive objects count too: a component that activates later in play (decor shown at the end of
  // an assembly, an area that opens) then finds room in the lists.
  std::size_t components = 0;
  ForEachComponent(true, [&components](Component&) {
    ++components;
    return true;
  });
  // One component may take part in several phases, so each list gets room for the full count.
  for (int p = 0; p < kFramePhaseCount; ++p) ListOf(static_cast<FramePhase>(p)).Reserve(components);
  startQueue_.reserve(components);
  startWork_.reserve(components);
  for (Scene* scene : scenes_->LoadedScenes()) scene->ReserveRootsForAll();
  // Zones start a routine per carrier that comes in: a few of each usual size ready at once.
  FramePool::KeepFree(kRoutineFramesKept, kRoutineFrameBytesKept);
}

UpdateList& Engine::ListOf(FramePhase phase) {
  switch (phase) {
    case FramePhase::FixedUpdate: return fixedUpdates_;
    case FramePhase::LateUpdate: return lateUpdates_;
    default: return updates_;
  }
}

void Engine::ComponentEnabled(Component& c, uint8_t phases) {
  // Bit p of the mask stands for the phase with value p: a mask of 3 adds the component to the
  // lists of phases 0 and 1.
  for (int p = 0; p < kFramePhaseCount; ++p)
    if (phases & (1u << p)) ListOf(static_cast<FramePhase>(p)).Add(c);
  if (!c.HasStarted()) startQueue_.push_back(Ref<Component>(&c));
}

void Engine::ComponentDisabled(Component& c) {
  // The mask is not passed here, so Remove is also asked of lists that never held the component. A
  // waiting start entry stays queued, and RunStarts passes over it while the component is
  // disabled.
  for (int p = 0; p < kFramePhaseCount; ++p) ListOf(static_cast<FramePhase>(p)).Remove(c);
}

void Engine::PhaseDropped(Component& c, FramePhase phase) { ListOf(phase).Remove(c); }

const TypeInfo* Engine::TypeOf(const Component& c) const { return types_.Of(c); }

void Engine::PrototypeDestroyed(GameObject& prototype) {
  if (copies_) copies_->Forget(prototype);
  assets_->ForgetPrototype(prototype);
}

bool Engine::KeepForReuse(GameObject& root) { return copies_ && copies_->Take(root); }

void Engine::KeepSpareCopies(const GameObject& prototype, int count) { copies_->Keep(prototype, count); }

int Engine::SpareCopyCount(const GameObject& prototype) const { return copies_->SpareCount(prototype); }

void Engine::LayerChanged(GameObject& object, int previous) {
  for (auto& s : systems_) s->LayerChanged(object, previous);
}

void Engine::SetScreenSize(int width, int height) {
  // At least one pixel each way, so divisions by the size, as in Screen::SafeArea, never divide by
  // zero.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

// ---------------------------------------------------------------------------------------------
// Application state
// ---------------------------------------------------------------------------------------------
void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  // Set before the hooks run, so a hook that asks for the same state returns at once instead of
  // starting another round.
  paused_ = paused;
  ForEachComponent(true, [paused](Component& c) {
    if (EngineAccess::Created(c)) c.OnPause(paused);
    return true;
  });
  // A mobile system may end a paused application without further notice, so preferences, including
  // those the hooks just changed, are flushed now.
  if (paused) prefs_->Flush();
}

void Engine::Quit() {
  quitRequested_ = true;
  // The hooks go out once however often Quit is called. The flag is set before the walk, so an
  // OnQuit that calls Quit does not recurse.
  if (quitSent_) return;
  quitSent_ = true;
  ForEachComponent(true, [](Component& c) {
    if (EngineAccess::Created(c)) c.OnQuit();
    return true;
  });
  prefs_->Flush();
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------
Scene& Engine::SceneForNewRoots() {
  Scene* scene = scenes_->ActiveScene();
  return scene ? *scene : scenes_->CreateScene("Untitled");
}

GameObject* Engine::CreateDetachedObject(std::string name) { return BuildAccess::NewObject(*this, std::move(name)); }

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  GameObject* o = BuildAccess::NewObject(*this, std::move(name));
  if (parent) {
    o->transform().SetParent(parent, false);
  } else {
    // A root joins its scene before it is activated, so whatever activation runs finds it in
    // place.
    BuildAccess::AddRoot(SceneForNewRoots(), *o);
    EngineAccess::RefreshActive(*o, true);
  }
  return o;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  // Null position and rotation leave the original's own placement. A scene is looked up, and if
  // need be created, only for a copy without a parent.
  GameObject* copy = copies_->Copy(original, parent, nullptr, nullptr, parent ? nullptr : &SceneForNewRoots());
  // Activation comes after placement, and a copy under an inactive parent stays inactive.
  EngineAccess::RefreshActive(*copy, !parent || parent->gameObject().ActiveInHierarchy());
  return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  GameObject* copy = copies_->Copy(original, parent, &position, &rotation, parent ? nullptr : &SceneForNewRoots());
  EngineAccess::RefreshActive(*copy, !parent || parent->gameObject().ActiveInHierarchy());
  return copy;
}

void Engine::Destroy(GameObject& object) {
  if (!EngineAccess::QueueDestroy(object)) return;
  // Held as a Ref because the object may be gone before the flush, through DestroyImmediate for
  // example; FlushDestroys then skips it.
  destroyObjects_.push_back(Ref<GameObject>(&object));
}

void Engine::Destroy(Component& component) {
  if (&component == &component.transform()) {
    Log::Error("a transform cannot be destroyed; destroy its object instead");
    return;
  }
  if (!EngineAccess::QueueDestroy(component)) return;
  destroyComponents_.push_back(Ref<Component>(&component));
}

void Engine::DestroyImmediate(GameObject& object) { EngineAccess::DestroyNow(object); }

void Engine::DestroyImmediate(Component& component) {
  if (&component == &component.transform()) {
    Log::Error("a transform cannot be destroyed; destroy its object instead");
    return;
  }
  EngineAccess::DestroyNow(component);
}

// The loops index and re-read the size because a hook's push_back may move the list. Components go
// first, so objects their hooks queue are still destroyed in this flush.
void Engine::FlushDestroys() {
  // Destroy hooks may queue more destroys: they take effect in this same flush.
  for (std::size_t i = 0; i < destroyComponents_.size(); ++i)
    if (Component* c = destroyComponents_[i].Get()) EngineAccess::DestroyNow(*c);
  destroyComponents_.clear();
  for (std::size_t i = 0; i < destroyObjects_.size(); ++i)
    if (GameObject* o = destroyObjects_[i].Get()) EngineAccess::DestroyNow(*o);
  destroyObjects_.clear();
}

void Engine::KeepAcrossLoads(GameObject& object) {
  if (object.transform().Parent()) {
    Log::Warning("only root objects can be kept across scene loads: \"" + object.Name() + "\"");
    return;
  }
  scenes_->KeepAcrossLoads(object);
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  // Returns the first match in walk order and does not see inactive objects. Behaviours are passed
  // over because every component of an object would give the same name again.
  ForEachComponent(false, [&](Component& c) {
    if (c.IsBehaviour() || c.gameObject().Name() != name) return true;
    found = &c.gameObject();
    return false;
  });
  return found;
}

namespace {
// Visits an object's components before its children. False from fn unwinds the whole recursion,
// while an inactive object that is left out returns true, so only its own subtree is skipped.
bool Walk(GameObject& o, bool includeInactive, FunctionRef<bool(Component&)> fn) {
  if (!includeInactive && !o.ActiveInHierarchy()) return true;
  const auto& components = o.Components();
  for (std::size_t i = 0; i < components.size(); ++i)
    if (!fn(*components[i])) return false;
  for (Transform* child : o.transform().Children())
    if (!Walk(child->gameObject(), includeInactive, fn)) return false;
  return true;
}
}  // namespace

// The persistent scene comes last, so Find prefers a match in a loaded scene.
void Engine::ForEachComponent(bool includeInactive, FunctionRef<bool(Component&)> fn) const {
  for (Scene* scene : scenes_->LoadedScenes())
    for (GameObject* root : scene->RootObjects())
      if (!Walk(*root, includeInactive, fn)) return;
  if (Scene* keep = scenes_->PersistentSceneIfAny())
    for (GameObject* root : keep->RootObjects())
      if (!Walk(*root, includeInactive, fn)) return;
}

// ---------------------------------------------------------------------------------------------
// Delayed calls
// ---------------------------------------------------------------------------------------------
DelayedCallHandle Engine::CallLater(float seconds, Action action, const Object* owner) {
  // Due on the scaled clock: at time_ 10, a call in 2 seconds is due at 12, which takes longer in
  // real time when the scale is below 1.
  return delayed_.Schedule(time_ + seconds, std::move(action), owner ? owner->Id() : ObjectId{});
}

DelayedCallHandle Engine::CallLater(Component& component, std::string_view operation, float seconds) {
  const TypeInfo* type = component.Type();
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Error("delayed call: " + (type ? type->name : std::string("an unregistered component")) +
               " has no operation \"" + std::string(operation) + "\"");
    return {};
  }
  Ref<Component> target(&component);
  // The Ref makes the call do nothing if the component is gone by then. The op pointer stays valid
  // as more operations are registered, since a deque does not move its elements when appended to.
  // An operation that takes an argument receives zero, false, an empty string or null.
  return delayed_.Schedule(time_ + seconds, [target, op] {
    if (Component* c = target.Get()) op->call(*c, {});
  }, component.Id());
}

// ---------------------------------------------------------------------------------------------
// Clock facade
// ---------------------------------------------------------------------------------------------
float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
// From 131072 seconds on, about 36 hours, neighbouring floats lie 1/64 second apart; NowPrecise
// keeps the double.
float Time::Now() { return static_cast<float>(Engine::Current().Now()); }
double Time::NowPrecise() { return Engine::Current().Now(); }
float Time::FixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

// Screen queries fall back to defaults when no engine exists, unlike the Time functions, which go
// straight to Current().
int Screen::Width() { return Engine::Exists() ? Engine::Current().ScreenWidth() : kDefaultWidth; }
int Screen::Height() { return Engine::Exists() ? Engine::Current().ScreenHeight() : kDefaultHeight; }
ScreenInsets Screen::SafeAreaInsets() { return Engine::Exists() ? Engine::Current().SafeAreaInsets() : ScreenInsets{}; }

// The corners are fractions of the screen: at width 1000 with insets of 100 left and 50 right, x
// runs from 0.1 to 0.95. A left inset of 600 would stop at 0.5.
void Screen::SafeArea(Vec2& min, Vec2& max) {
  const Vec2 size = Size();
  const ScreenInsets in = SafeAreaInsets();
  // Insets that meet or cross leave a sliver in the middle rather than a rectangle turned inside out.
  min = glm::clamp(Vec2(in.left, in.bottom) / size, Vec2(0), Vec2(0.5f));
  max = glm::clamp(Vec2(1) - Vec2(in.right, in.top) / size, Vec2(0.5f), Vec2(1));
}

// Measured on the shorter side, so turning the screen from 1080 by 1920 to 1920 by 1080 keeps the
// scale.
float Screen::UiScale() { return static_cast<float>(std::min(Width(), Height())) / kReferenceShortSide; }

}  // namespace platform
