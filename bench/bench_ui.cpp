// Per-frame costs of the UI and rendering model: a screen of laid-out rows with a button under a
// dragging pointer, animators and particles; the hit test alone; steady-state allocations.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

/// Feeds an animator every frame, as the worker's walk animation does.
class Walker : public Component {
 public:
  // Borrowed and used in OnUpdate without a null check, so it has to be set before the engine's
  // first step.
  Animator* animator = nullptr;
  int frame = 0;
  void OnUpdate() override {
    // Runs through 0, 0.1 and so on to 0.9, then back to 0, so the animator gets a different value
    // each frame.
    animator->SetFloat("WalkSpeed", static_cast<float>(frame % 10) * 0.1f);
    // The increment comes first, so the trigger fires on the 30th update and then the 60th, not on
    // the first.
    if (++frame % 30 == 0) animator->SetTrigger("Active");
  }
};

// The scene both benchmarks share. The button's listener captures `this`, so a Screen has to stay
// where it was built.
struct Screen {
  TypeRegistry types;
  // Declared after `types`, which it is built from: members are destroyed in reverse order, so the
  // engine goes first.
  std::unique_ptr<Engine> engine;
  // Not owned: the source itself is moved into the engine's input system.
  ProgrammaticPointerSource* pointer = nullptr;
  int clicks = 0;

  explicit Screen(int rows) {
    Log::SetPrinting(false);
    RegisterPlatformTypes(types);
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
    pointer = &engine->Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());

    GameObject* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* list = engine->CreateObject("List", &canvas->transform());
    RectTransform::Of(*list).SetSizeDelta({600, 700});
    list->AddComponent<VerticalLayoutGroup>()->SetSpacing(2);
    // With spacing 2, 20 rows add up to 20 * 30 + 19 * 2 = 638, within the list's 700; 100 rows
    // come to 3198, far past it.
    for (int i = 0; i < rows; ++i) {
      GameObject* row = engine->CreateObject("Row", &list->transform());
      RectTransform::Of(*row).SetSizeDelta({600, 30});
      row->AddComponent<HorizontalLayoutGroup>()->SetSpacing(4);
      GameObject* icon = engine->CreateObject("Icon", &row->transform());
      icon->AddComponent<Image>();
      RectTransform::Of(*icon).SetSizeDelta({30, 30});
      GameObject* label = engine->CreateObject("Label", &row->transform());
      label->AddComponent<Text>()->SetText("Row");
      RectTransform::Of(*label).SetSizeDelta({200, 30});
    }
    GameObject* buttonObject = engine->CreateObject("Button", &canvas->transform());
    buttonObject->AddComponent<Image>();
    RectTransform::Of(*buttonObject).SetSizeDelta({100, 100});
    buttonObject->AddComponent<Button>()->OnClick().AddListener([this] { ++clicks; });

    for (int i = 0; i < 10; ++i) {
      GameObject* worker = engine->CreateObject("Worker");
      auto* walker = worker->AddComponent<Walker>();
      walker->animator = worker->AddComponent<Animator>();
      worker->AddComponent<ParticleSystem>();  // looping
    }
  }

  /// One frame of play: a drag every frame and a tap on the button every 30 frames.
  void Frame(int i) {
    // Frames 0 and 1 of each 30 are the tap, frame 2 starts the drag, frames 3 to 28 move x from
    // 203 to 228, and frame 29 lets go. Callers pass consecutive numbers, or presses and releases
    // lose their pairing.
    if (i % 30 == 0) pointer->Press({640, 360});
    else if (i % 30 == 1) pointer->Release();
    else if (i % 30 == 2) pointer->Press({200, 100});
    else if (i % 30 == 29) pointer->Release();
    else pointer->MoveTo({200.0f + static_cast<float>(i % 30), 100});
    engine->Step();
  }
};

void BM_UiFrame(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  int i = 0;
  // Four whole 30-frame rounds as warm-up, so measuring starts at i = 120, on a tap.
  for (; i < 120; ++i) s.Frame(i);
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    s.Frame(i++);
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Counted since the Screen was built, so warm-up clicks are included.
  state.counters["clicks"] = s.clicks;
}
// Each row adds three objects, so the two sizes compare 60 with 300 while the button and ten
// workers stay the same.
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  // The new objects get one frame before the first query. The loop never steps, so every query
  // meets the same screen.
  s.engine->Step();
  UiSystem& ui = s.engine->Ui();
  for (auto _ : state) benchmark::DoNotOptimize(ui.ButtonAt({640, 360}));
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
