// The order of everything one frame does, as docs/architecture.md ("The frame") gives it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routine/Waits.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenWait.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

Recorder* events = nullptr;

/// Records its lifecycle hooks only; it drops out of the per-frame lists.
class Quiet : public Component {
 public:
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }

 protected:
  void Add(const char* hook) { events->Add(gameObject().Name() + ": " + hook); }
};

/// Records every hook, and runs one routine per kind of wait.
class Hooks : public Quiet {
 public:
  void OnFixedUpdate() override { Add("fixed update"); }
  void OnUpdate() override { Add("update"); }
  void OnLateUpdate() override { Add("late update"); }
  void OnTriggerEnter(Collider&) override { Add("trigger enter"); }

  Routine AfterNextFrame() {
    co_await NextFrame{};
    events->Add("routine: next frame");
  }
  Routine AfterFixedStep() {
    co_await NextFixedStep{};
    events->Add("routine: next fixed step");
  }
  Routine AfterSeconds() {
    co_await WaitForSeconds(0);
    events->Add("routine: seconds");
  }
  Routine AfterCondition() {
    co_await WaitUntil([] {
      events->Add("condition tested");
      return true;
    });
    events->Add("routine: condition");
  }
  Routine AfterRoutine(RoutineHandle other) {
    co_await WaitForRoutine(other);
    events->Add("routine: other routine ended");
  }
  Routine AfterOperation(std::shared_ptr<AsyncOperation> operation) {
    co_await operation;
    events->Add("routine: operation done");
  }
  Routine AfterTween(TweenHandle tween) {
    co_await WaitForTween(tween);
    events->Add("routine: tween done");
  }
};

/// Records the hooks of an engine system; added after the standard systems, so it runs after them in
/// each phase. In its input phase it creates an object, whose start hook then runs before the updates.
class RecordingSystem final : public EngineSystem {
 public:
  explicit RecordingSystem(Engine& engine) : engine_(engine) {}
  bool recording = false;

  void FixedStep(float) override { Add("system: fixed step"); }
  void SampleInput() override {
    Add("system: sample input");
    if (recording) engine_.CreateObject("Input")->AddComponent<Quiet>();
  }
  void Animate(float) override { Add("system: animate"); }
  void Render() override { Add("system: render"); }
  void EndFrame() override { Add("system: end frame"); }

 private:
  void Add(const char* what) {
    if (recording) events->Add(what);
  }
  Engine& engine_;
};

class FrameOrderTest : public EngineFixture {
 protected:
  void SetUp() override {
    events = &recorder_;
    EngineFixture::SetUp();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    events = nullptr;
  }
  void RegisterTypes(TypeRegistry& types) override { types.Component<Quiet>("Quiet"); }

  /// Sets up one of everything a frame runs, steps into the frame to record, and records it.
  std::vector<std::string> RecordOneFrame(float fixedDeltaTime) {
    engine().SetFixedDeltaTime(fixedDeltaTime);
    WriteAsset("build.json", R"({"scenes": ["scenes/Extra.json"]})");
    WriteAsset("scenes/Extra.json", R"({"objects": [{"name": "Extra", "components": [{"type": "Quiet"}]}]})");
    engine().Scenes().ReadBuildOrder();
    auto& system = engine().AddSystem(std::make_unique<RecordingSystem>(engine()));

    // The frame before: a scene load that is read now and goes live in the recorded frame, and a
    // tween that ends now, whose waiting routine resumes in the recorded frame.
    GameObject* a = Create("A");
    auto* hooks = a->AddComponent<Hooks>();
    auto load = engine().Scenes().LoadAsync("Extra");
    load->OnCompleted([](AsyncOperation&) { events->Add("load: completed"); });
    float value = 0;
    TweenHandle ending = Tween::FloatFromTo(0, 1, 1.0f / 60, [&value](float v) { value = v; });
    engine().StartRoutine(*hooks, hooks->AfterTween(ending));
    Step();

    // Between the frames: objects that start in the recorded frame, one to destroy at its end, a
    // trigger pair that first touches in its fixed step, a routine per wait, a delayed call, a tween.
    Create("Late")->AddComponent<Quiet>();
    GameObject* doomed = Create("Doomed");
    doomed->AddComponent<Quiet>();
    engine().Destroy(*doomed);
    Create("Zone")->AddComponent<BoxCollider>();
    a->AddComponent<Rigidbody>()->SetKinematic(true);
    a->AddComponent<SphereCollider>()->SetTrigger(true);
    const RoutineHandle nextFrame = engine().StartRoutine(*hooks, hooks->AfterNextFrame());
    engine().StartRoutine(*hooks, hooks->AfterFixedStep());
    engine().StartRoutine(*hooks, hooks->AfterSeconds());
    engine().StartRoutine(*hooks, hooks->AfterCondition());
    engine().StartRoutine(*hooks, hooks->AfterRoutine(nextFrame));
    engine().StartRoutine(*hooks, hooks->AfterOperation(load));
    engine().CallLater(0, [] { events->Add("delayed call"); });
    Tween::FloatFromTo(0, 1, 1.0f / 60, [&value](float v) { value = v; })
        .OnUpdate([] { events->Add("tween: update"); })
        .OnComplete([] { events->Add("tween: complete"); });

    recorder_.Clear();
    system.recording = true;
    Step();
    system.recording = false;
    return recorder_.Events();
  }

 private:
  Recorder recorder_;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  const std::vector<std::string> withFixedStep = {
      // 0. The scene load goes live, then its operation completes.
      "Extra: create", "Extra: enable", "load: completed",
      // 1. Start hooks of what was created since the last frame, then the fixed step: fixed updates,
      // the systems (physics reports contacts), routines waiting for the step.
      "Late: start", "Doomed: start", "Extra: start",
      "A: fixed update", "A: trigger enter", "system: fixed step", "routine: next fixed step",
      // 2. Input; an object created there starts in phase 3.
      "system: sample input", "Input: create", "Input: enable",
      // 3. Start hooks, then frame updates.
      "Input: start", "A: update",
      // 4. Routines (next frame, then times, then conditions in the order they began), delayed calls,
      // then the systems' animation (tweens).
      "routine: next frame", "routine: seconds", "routine: tween done", "condition tested", "routine: condition",
      "routine: other routine ended", "routine: operation done", "delayed call",
      "tween: update", "tween: complete", "system: animate",
      // 5. Late updates, then drawing.
      "A: late update", "system: render",
      // 6. Deferred destroys, then the systems' end of frame.
      "Doomed: disable", "Doomed: destroy", "system: end frame"};
  EXPECT_EQ(RecordOneFrame(kFrame), withFixedStep);

  Restart();
  std::vector<std::string> withoutFixedStep;
  for (const auto& e : withFixedStep)
    if (e.find("fixed") == std::string::npos && e != "A: trigger enter") withoutFixedStep.push_back(e);
  EXPECT_EQ(RecordOneFrame(1000), withoutFixedStep);
}

/// Counts its fixed updates.
class FixedCounter : public Component {
 public:
  int steps = 0;
  void OnFixedUpdate() override { ++steps; }
};

class FixedStepTest : public EngineFixture {};

TEST_F(FixedStepTest, ALongFrameRunsAtMostEightFixedStepsAndDropsTheRestOfItsBacklog) {
  engine().SetFixedDeltaTime(0.02f);
  auto* counter = Create("Counter")->AddComponent<FixedCounter>();
  engine().Step(0.02f);
  ASSERT_EQ(counter->steps, 1);
  engine().Step(1.0f);  // fifty steps' worth
  EXPECT_EQ(counter->steps, 9);
  engine().Step(0.02f);
  EXPECT_EQ(counter->steps, 10) << "the next frame carries none of the backlog";
}

}  // namespace
