#include "app/Game.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Base/BaseTypes.h"
#include "helicopter_factory/HelicopterFactoryTypes.h"
#include "Vantelo/VanteloTypes.h"
#include "Vantelo/InventoryManager.h"
#include "app/demo/DemoComponents.h"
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

bool WriteReport(const std::string& file, const Engine& engine, const LogCapture& log) {
  nlohmann::ordered_json report;
  report["frames"] = engine.FrameCount();
  report["simulatedSeconds"] = engine.Now();
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  for (Scene* s : const_cast<Engine&>(engine).Scenes().LoadedScenes()) scenes.push_back(s->Name());
  report["scenes"] = scenes;
  report["carried"] = CarriedItems(engine);
  report["log"] = {{"messages", log.Count(LogLevel::Message)},
                   {"warnings", log.Count(LogLevel::Warning)},
                   {"errors", log.Count(LogLevel::Error)}};
  if (!Files::WriteAllText(file, report.dump(2) + "\n")) {
    std::fprintf(stderr, "error: cannot write the report %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

void RegisterAllTypes(TypeRegistry& types) {
  RegisterPlatformTypes(types);
  Vantelo::RegisterVanteloTypes(types);
  RegisterBaseTypes(types);
  RegisterHelicopterFactoryTypes(types);
  demo::RegisterDemoTypes(types);
}

int RunGame(const Options& options) {
  LogCapture log;
  TypeRegistry types;
  RegisterAllTypes(types);

  EngineConfig config;
  config.assetsDir = options.assetsDir ? fs::path(*options.assetsDir) : fs::path(HF_ASSETS_DIR);
  config.persistentDir = options.dataDir ? fs::path(*options.dataDir) : Files::DefaultPersistentDir();
  config.seed = options.seed.value_or(0);

  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!options.headless && display) std::printf("note: this build has no window yet; running headless\n");
  config.fixedFrameTime = kHeadlessFrame;

  Engine engine(config, types);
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
  engine.Quit();
  std::printf("done: %llu frames, %.2f s simulated, %d items carried, %d warnings, %d errors\n",
              static_cast<unsigned long long>(engine.FrameCount()), engine.Now(), CarriedItems(engine),
              log.Count(LogLevel::Warning), log.Count(LogLevel::Error));
  if (options.report && !WriteReport(*options.report, engine, log)) return 1;
  return 0;
}

}  // namespace app
