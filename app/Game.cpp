#include "app/Game.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "Base/BaseTypes.h"
#include "helicopter_factory/HelicopterFactoryTypes.h"
#include "Vantelo/VanteloTypes.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/scene/SceneManager.h"

namespace app {

namespace fs = std::filesystem;
using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 60;


bool OpenFirstScene(Engine& engine, const Options& options) {
  SceneManager& scenes = engine.Scenes();
  if (!options.scene) return scenes.Load(0) != nullptr;
  int index = -1;
  const std::string& s = *options.scene;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  const bool numeric = ec == std::errc() && p == s.data() + s.size();
  Scene* scene = numeric ? scenes.Load(index) : scenes.Load(std::string_view(s));
  return scene != nullptr;
}

/// Prints a line each time another tenth of the run is done.
class Progress {
 public:
  explicit Progress(double totalSeconds, long totalFrames) : seconds_(totalSeconds), frames_(totalFrames) {}
  void Update(const Engine& engine) {
    double done = 0;
    if (frames_ > 0) done = static_cast<double>(engine.FrameCount()) / frames_;
    if (seconds_ > 0) done = std::max(done, engine.Now() / seconds_);
    const int tenth = static_cast<int>(done * 10 + 1e-9);
    if (tenth <= printed_) return;
    printed_ = tenth;
    std::printf("progress: %3d%%  %.1f s simulated, %llu frames\n", std::min(tenth, 10) * 10, engine.Now(),
                static_cast<unsigned long long>(engine.FrameCount()));
    std::fflush(stdout);
  }

 private:
  double seconds_;
  long frames_;
  int printed_ = 0;
};

/// Items the player's carrier holds, visible and hidden.
int CarriedItems(const Engine& engine) {
  for (auto* inventory : engine.FindObjectsOfType<Vantelo::InventoryManager>())
    if (inventory->objectType == Vantelo::InventoryManager::ObjectType::Player)
      return inventory->Visible().Count() + inventory->Invisible().Count();
  return 0;
}

/// The values of every saveable variable that a save manager of the loaded scenes keeps, by guid.
nlohmann::ordered_json SavedValues(const Engine& engine) {
  nlohmann::ordered_json saved = nlohmann::ordered_json::object();
  for (auto* manager : engine.FindObjectsOfType<Vantelo::DataAssets::SaveManager>(true))
    for (const auto& ref : manager->Saveables())
      if (const auto* v = dynamic_cast<const Vantelo::DataAssets::SaveableRuntimeIntVariable*>(ref.Get()))
        saved[v->GetGuid()] = v->RuntimeValue();
  return saved;
}

bool WriteReport(const std::string& file, const Engine& engine, const LogCapture& log) {
  nlohmann::ordered_json report;
  report["frames"] = engine.FrameCount();
  report["simulatedSeconds"] = engine.Now();
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  for (Scene* s : const_cast<Engine&>(engine).Scenes().LoadedScenes()) scenes.push_back(s->Name());
  report["scenes"] = scenes;
  report["carried"] = CarriedItems(engine);
  const nlohmann::ordered_json saved = SavedValues(engine);
  report["money"] = saved.contains("money") ? saved["money"] : nlohmann::ordered_json(nullptr);
  report["saved"] = saved;
  report["log"] = {{"messages", log.Count(LogLevel::Message)},
                   {"warnings", log.Count(LogLevel::Warning)},
                   {"errors", log.Count(LogLevel::Error)}};
  if (!Files::WriteAllText(file, report.dump(2) + "\n")) {
    std::fprintf(stderr, "error: cannot write the report %s\n", file.c_str());
    return false;
  }
  return true;
}

/// The window, unless the run is headless or none can open; a fallback says why in one line.
std::unique_ptr<Window> OpenWindowIfWanted(const Options& options, WindowOpener openWindow) {
  if (options.headless) return nullptr;
  if (!openWindow) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) std::printf("note: this build has no window; running headless\n");
    return nullptr;
  }
  WindowOptions windowOptions;
  windowOptions.vsync = !options.noVsync && !options.screenshot;
  std::string whyNot;
  std::unique_ptr<Window> window = openWindow(windowOptions, whyNot);
  if (!window) std::printf("note: %s: running headless\n", whyNot.c_str());
  return window;
}

/// Whether the frame about to be stepped is the run's last (runs with a fixed frame time).
bool IsLastFrame(const Engine& engine, const Options& options) {
  if (options.frames) return static_cast<long>(engine.FrameCount()) + 1 >= *options.frames;
  return engine.Now() + *engine.Config().fixedFrameTime >= *options.seconds - 1e-9;
}

/// Steps the engine until the run's end or until the player quits. Play runs in real time, paced by
/// the display or else by the target frame rate; runs with a fixed frame time (screenshots) go as fast
/// as they draw.
void RunWindowLoop(Engine& engine, Window& window, const Options& options) {
  const bool fixed = engine.Config().fixedFrameTime.has_value();
  Clock::time_point last{};
  bool running = false;  // a frame was stepped since the loop started or resumed
  while (!engine.QuitRequested()) {
    if (options.frames && static_cast<long>(engine.FrameCount()) >= *options.frames) break;
    if (!options.frames && options.seconds && engine.Now() >= *options.seconds - 1e-9) break;
    window.PumpEvents();
    if (engine.QuitRequested()) break;
    if (window.Suspended()) {
      window.WaitForEvents(0.25);
      running = false;  // the time away is not game time
      continue;
    }
    if (options.screenshot && IsLastFrame(engine, options)) window.CaptureNextFrame(*options.screenshot);
    const Clock::time_point start = Clock::now();
    if (fixed) {
      engine.Step();
    } else {
      // A stall (a window drag, a debugger) must not make the world jump.
      const float dt = running ? std::min(std::chrono::duration<float>(start - last).count(), 0.1f) : 1.0f / 60;
      engine.Step(dt);
    }
    last = start;
    running = true;
    const int fps = engine.TargetFrameRate();
    if (!fixed && !options.noVsync && !window.SyncsToDisplay() && fps > 0)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
  }
}

/// Steps the fixed frame time as fast as the machine allows, with a progress line every tenth.
void RunHeadless(Engine& engine, const Options& options) {
  double seconds = options.seconds.value_or(0);
  const long frames = options.frames.value_or(0);
  if (!options.seconds && !options.frames) seconds = kDefaultHeadlessSeconds;
  std::printf("running headless for %s\n",
              options.frames ? (std::to_string(frames) + " frames").c_str() : (std::to_string(seconds) + " simulated seconds").c_str());
  Progress progress(options.frames ? 0 : seconds, frames);
  while (!engine.QuitRequested()) {
    if (options.frames && static_cast<long>(engine.FrameCount()) >= frames) break;
    if (!options.frames && engine.Now() >= seconds - 1e-9) break;
    engine.Step();
    progress.Update(engine);
  }
}

/// "120 frames", "2.5 seconds" or, for play, until the end.
std::string RunLength(const Options& options) {
  char text[64];
  if (options.frames)
    std::snprintf(text, sizeof text, "%ld frames", *options.frames);
  else if (options.seconds)
    std::snprintf(text, sizeof text, "%g seconds", *options.seconds);
  else
    return "until the window is closed";
  return text;
}

/// Frames per second from the first frame to the last, and the time from start to the first frame.
void PrintWindowFigures(const Window& window, Clock::time_point started) {
  const auto first = window.FirstFrameTime();
  if (!first) return;
  const std::chrono::duration<double> total = Clock::now() - started, toFirst = *first - started,
                                      drawing = window.LastFrameTime() - *first;
  const double fps = window.FramesDrawn() > 1 && drawing.count() > 0 ? (window.FramesDrawn() - 1) / drawing.count() : 0;
  std::printf("window: %llu frames drawn in %.2f s, %.1f frames per second; first frame %.0f ms after start\n",
              static_cast<unsigned long long>(window.FramesDrawn()), total.count(), fps, toFirst.count() * 1000);
}

}  // namespace

void RegisterAllTypes(TypeRegistry& types) {
  RegisterPlatformTypes(types);
  Vantelo::RegisterVanteloTypes(types);
  RegisterBaseTypes(types);
  RegisterHelicopterFactoryTypes(types);
}

int RunGame(const Options& options, WindowOpener openWindow) {
  const Clock::time_point started = Clock::now();
  LogCapture log;
  TypeRegistry types;
  RegisterAllTypes(types);

  EngineConfig config;
  config.assetsDir = options.assetsDir ? fs::path(*options.assetsDir) : fs::path(HF_ASSETS_DIR);
  config.persistentDir = options.dataDir ? fs::path(*options.dataDir) : Files::DefaultPersistentDir();
  config.seed = options.seed.value_or(0);

  // Declared before the engine, which must go first: the engine's drawing system uses the window.
  std::unique_ptr<Window> window = OpenWindowIfWanted(options, openWindow);
  // Headless runs and screenshots step a fixed frame time, so they are reproducible; play is real time.
  if (!window || options.screenshot) config.fixedFrameTime = kHeadlessFrame;

  Engine engine(config, types);
  if (window) window->Attach(engine);
  try {
    engine.Scenes().ReadBuildOrder();
  } catch (const DataError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  std::printf("helicopter-factory: assets %s, data %s, seed %llu\n", config.assetsDir.string().c_str(),
              config.persistentDir.string().c_str(), static_cast<unsigned long long>(config.seed));
  if (!OpenFirstScene(engine, options)) {
    std::fprintf(stderr, "error: the first scene could not be opened (see the log above)\n");
    return 1;
  }
  if (options.input) {
    try {
      auto* input = engine.System<InputSystem>();
      input->SetPointerSource(ScriptedPointerSource::FromFile(*options.input));
      std::printf("replaying pointer script %s\n", options.input->c_str());
    } catch (const DataError& e) {
      std::fprintf(stderr, "error: %s\n", e.what());
      return 1;
    }
  }
  std::printf("opened scene \"%s\" of %d in the build\n", engine.Scenes().SceneAt(0)->Name().c_str(),
              engine.Scenes().SceneCountInBuild());

  if (window) {
    std::printf("window: %dx%d pixels, vsync %s; running %s\n", window->PixelWidth(), window->PixelHeight(),
                window->SyncsToDisplay() ? "on" : "off", RunLength(options).c_str());
    RunWindowLoop(engine, *window, options);
  } else {
    RunHeadless(engine, options);
  }
  engine.Quit();
  if (window) PrintWindowFigures(*window, started);
  const nlohmann::ordered_json saved = SavedValues(engine);
  std::printf("done: %llu frames, %.2f s simulated, %d items carried, money %s, %d warnings, %d errors\n",
              static_cast<unsigned long long>(engine.FrameCount()), engine.Now(), CarriedItems(engine),
              saved.contains("money") ? saved["money"].dump().c_str() : "-", log.Count(LogLevel::Warning),
              log.Count(LogLevel::Error));
  if (options.report && !WriteReport(*options.report, engine, log)) return 1;
  if (options.screenshot) {
    if (!window || !window->CaptureWritten()) {
      std::fprintf(stderr, window ? "error: no screenshot was written: the window closed before the last frame\n"
                                  : "error: no screenshot: it needs the window\n");
      return 1;
    }
    std::printf("screenshot: %s\n", options.screenshot->c_str());
  }
  return 0;
}

}  // namespace app
