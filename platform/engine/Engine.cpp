#include "platform/engine/Engine.h"

#include <algorithm>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Systems.h"
#include "platform/engine/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace platform {

Engine::Engine(EngineConfig config, TypeRegistry& types) : config_(std::move(config)), types_(types) {
  if (current_) throw std::logic_error("only one engine may exist at a time");
  current_ = this;
  fixedDeltaTime_ = config_.fixedDeltaTime;
  Random::Seed(config_.seed);
  prefs_ = std::make_unique<KeyValueStore>(config_.persistentDir);
  assets_ = std::make_unique<AssetDatabase>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
  InstallStandardSystems(*this);
}

Engine::~Engine() {
  // Scenes first (their hooks may still reach systems and assets), then systems, then assets. The scenes
  // are unloaded while the scene manager still stands, for hooks that look objects up.
  scenes_->UnloadAll();
  scenes_.reset();
  systems_.clear();
  assets_.reset();
  prefs_->Flush();
  current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The frame. Everything a frame does is in this function, in this order.
// ---------------------------------------------------------------------------------------------
void Engine::Step(std::optional<float> deltaTime) {
  float dt;
  if (deltaTime) {
    dt = *deltaTime;
  } else if (config_.fixedFrameTime) {
    dt = *config_.fixedFrameTime;
  } else {
    const auto now = std::chrono::steady_clock::now();
    dt = lastFrameStart_ ? std::chrono::duration<float>(now - *lastFrameStart_).count() : 1.0f / 60;
    lastFrameStart_ = now;
    dt = std::min(dt, 0.1f);  // a stall (debugger, window drag) must not make the world jump
  }
  ++frame_;
  unscaledDeltaTime_ = dt;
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
  while (fixedAccumulator_ >= fixedDeltaTime_ - 1e-7 && steps < 8) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
    RunFixedStep();
  }
  if (steps == 8) fixedAccumulator_ = 0;  // far behind: drop the backlog rather than spiral

  // 2. Input for this frame.
  for (auto& s : systems_) s->SampleInput();

  // 3. Start hooks, then frame updates.
  RunStarts();
  updates_.Walk([](Component& c) {
    if (c.started_) c.OnUpdate();
  });

  // 4. Routines, delayed calls, animation.
  routines_.ResumeFrame();
  delayed_.Run(frame_, time_);
  for (auto& s : systems_) s->Animate(deltaTime_);

  // 5. Late updates, then drawing.
  lateUpdates_.Walk([](Component& c) {
    if (c.started_) c.OnLateUpdate();
  });
  for (auto& s : systems_) s->Render();

  // 6. Deferred destroys take effect last, so everything this frame still saw the objects.
  FlushDestroys();
  prefs_->FlushIfChanged();
  for (auto& s : systems_) s->EndFrame();

  if (!deltaTime && !config_.fixedFrameTime && targetFrameRate_ > 0 && lastFrameStart_) {
    const auto budget = std::chrono::duration<double>(1.0 / targetFrameRate_);
    std::this_thread::sleep_until(*lastFrameStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget));
  }
}

void Engine::RunFixedStep() {
  ++fixedStep_;
  inFixedStep_ = true;
  fixedUpdates_.Walk([](Component& c) {
    if (c.started_) c.OnFixedUpdate();
  });
  for (auto& s : systems_) s->FixedStep(fixedDeltaTime_);
  routines_.ResumeFixedStep(fixedStep_);
  inFixedStep_ = false;
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::Simulate(float seconds) {
  const double end = time_ + seconds - 1e-6;
  const float dt = config_.fixedFrameTime.value_or(1.0f / 60);
  while (time_ < end && !quitRequested_) Step(dt);
}

void Engine::RunStarts() {
  while (!startQueue_.empty()) {
    startWork_.swap(startQueue_);
    for (const Ref<Component>& ref : startWork_) {
      Component* c = ref.Get();
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      c->OnStart();
    }
    startWork_.clear();
  }
}

UpdateList& Engine::ListOf(FramePhase phase) {
  switch (phase) {
    case FramePhase::FixedUpdate: return fixedUpdates_;
    case FramePhase::LateUpdate: return lateUpdates_;
    default: return updates_;
  }
}

void Engine::List(Component& c) {
  for (int p = 0; p < kFramePhaseCount; ++p)
    if (!(c.unlisted_ & (1u << p))) ListOf(static_cast<FramePhase>(p)).Add(c);
  if (!c.started_) startQueue_.push_back(Ref<Component>(&c));
}

void Engine::Unlist(Component& c) {
  for (int p = 0; p < kFramePhaseCount; ++p) ListOf(static_cast<FramePhase>(p)).Remove(c);
}

void Engine::UnlistPhase(Component& c, FramePhase phase) { ListOf(phase).Remove(c); }

// ---------------------------------------------------------------------------------------------
// Application state
// ---------------------------------------------------------------------------------------------
void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  ForEachComponent(true, [paused](Component& c) {
    if (c.created_) c.OnPause(paused);
    return true;
  });
  if (paused) prefs_->Flush();
}

void Engine::Quit() {
  quitRequested_ = true;
  if (quitSent_) return;
  quitSent_ = true;
  ForEachComponent(true, [](Component& c) {
    if (c.created_) c.OnQuit();
    return true;
  });
  prefs_->Flush();
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------
GameObject* Engine::NewObject(std::string name) { return new GameObject(*this, std::move(name)); }

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  GameObject* o = NewObject(std::move(name));
  if (parent) {
    o->transform_->SetParent(parent, false);
  } else {
    Scene* scene = scenes_->ActiveScene();
    if (!scene) scene = &scenes_->CreateScene("Untitled");
    o->scene_ = scene;
    scene->AddRoot(o);
    o->RefreshActive(true);
  }
  return o;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  return Cloner(*this).Copy(original, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  return Cloner(*this).Copy(original, parent, &position, &rotation);
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyQueued_) return;
  object.destroyQueued_ = true;
  destroyObjects_.push_back(Ref<GameObject>(&object));
}

void Engine::Destroy(Component& component) {
  if (&component == component.gameObject_->transform_) {
    Log::Error("a transform cannot be destroyed; destroy its object instead");
    return;
  }
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  destroyComponents_.push_back(Ref<Component>(&component));
}

void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Engine::DestroyImmediate(Component& component) {
  if (&component == component.gameObject_->transform_) {
    Log::Error("a transform cannot be destroyed; destroy its object instead");
    return;
  }
  DestroyComponentNow(component);
}

void Engine::FlushDestroys() {
  // Destroy hooks may queue more destroys: they take effect in this same flush.
  for (std::size_t i = 0; i < destroyComponents_.size(); ++i)
    if (Component* c = destroyComponents_[i].Get()) DestroyComponentNow(*c);
  destroyComponents_.clear();
  for (std::size_t i = 0; i < destroyObjects_.size(); ++i)
    if (GameObject* o = destroyObjects_[i].Get()) DestroyNow(*o);
  destroyObjects_.clear();
}

void Engine::DestroyNow(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  object.SetFlags(false);
  object.ApplyActivation();
  object.RunDestroyHooks();
  if (Transform* parent = object.transform_->parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), object.transform_));
    parent->MarkDirty();
  } else if (object.scene_) {
    object.scene_->RemoveRoot(&object);
  } else {
    assets_->ForgetPrototype(object);
  }
  delete &object;
}

void Engine::DestroyComponentNow(Component& c) {
  GameObject& go = *c.gameObject_;
  if (c.live_) go.DisableComponent(c);
  routines_.StopAll(c);
  delayed_.CancelAll(c.Id());
  if (c.created_ && !c.destroyHookRan_) {
    c.destroyHookRan_ = true;
    c.OnDestroy();
  }
  auto& list = go.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void Engine::KeepAcrossLoads(GameObject& object) {
  if (object.transform_->parent_) {
    Log::Warning("only root objects can be kept across scene loads: \"" + object.Name() + "\"");
    return;
  }
  Scene& keep = scenes_->PersistentScene();
  if (object.scene_ == &keep) return;
  if (object.scene_) object.scene_->RemoveRoot(&object);
  keep.AddRoot(&object);
  object.AdoptScene(&keep);
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachComponent(false, [&](Component& c) {
    if (c.IsBehaviour() || c.gameObject().Name() != name) return true;
    found = &c.gameObject();
    return false;
  });
  return found;
}

namespace {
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

void Engine::ForEachComponent(bool includeInactive, FunctionRef<bool(Component&)> fn) const {
  for (Scene* scene : scenes_->LoadedScenes())
    for (GameObject* root : scene->RootObjects())
      if (!Walk(*root, includeInactive, fn)) return;
  if (Scene* keep = scenes_->persistent_)
    for (GameObject* root : keep->RootObjects())
      if (!Walk(*root, includeInactive, fn)) return;
}

// ---------------------------------------------------------------------------------------------
// Delayed calls
// ---------------------------------------------------------------------------------------------
DelayedCallHandle Engine::CallLater(float seconds, Action action, const Object* owner) {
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
  return delayed_.Schedule(time_ + seconds, [target, op] {
    if (Component* c = target.Get()) op->call(*c, {});
  }, component.Id());
}

// ---------------------------------------------------------------------------------------------
// Clock facade
// ---------------------------------------------------------------------------------------------
float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
float Time::Now() { return static_cast<float>(Engine::Current().Now()); }
double Time::NowPrecise() { return Engine::Current().Now(); }
float Time::FixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

}  // namespace platform
