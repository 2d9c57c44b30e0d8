#include "app/Game.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/ProgressReset.h"
#include "app/AssetLocation.h"
#include "app/Console.h"
#include "app/ErrorScreen.h"
#include "app/ExitCode.h"
#include "app/Format.h"
#include "app/Report.h"
#include "autoplay/Autoplayer.h"
#include "coin_runner/CoinRunnerTypes.h"
#include "economy/EconomyRecorder.h"
#include "helicopter_factory/HelicopterFactoryTypes.h"
#include "Vantelo/VanteloTypes.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "publisher/Korvell.h"
#include "publisher/PublisherTypes.h"

namespace app {

namespace fs = std::filesystem;
using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 60;

/// Prints a line each time another tenth of the run is done, with the economy as it stands and what
/// the bot is doing.
class Progress {
 public:
  Progress(double totalSeconds, long totalFrames, const economy::EconomyRecorder& recorder,
           const autoplay::Autoplayer* bot)
      : seconds_(totalSeconds), frames_(totalFrames), recorder_(recorder), bot_(bot) {}
  void Update(const Engine& engine) {
    double done = 0;
    if (frames_ > 0) done = static_cast<double>(engine.FrameCount()) / frames_;
    if (seconds_ > 0) done = std::max(done, engine.Now() / seconds_);
    const int tenth = static_cast<int>(done * 10 + 1e-9);
    if (tenth <= printed_) return;
    printed_ = tenth;
    char line[256];
    int n = std::snprintf(line, sizeof line, "progress: %3d%%  %.1f s simulated, %llu frames", std::min(tenth, 10) * 10,
                          engine.Now(), static_cast<unsigned long long>(engine.FrameCount()));
    const economy::EconomyLedger& books = recorder_.Ledger();
    if (books.Opened() && n > 0 && n < static_cast<int>(sizeof line)) {
      const auto& u = books.UpgradeLevels();
      n += std::snprintf(line + n, sizeof line - n, "; money %d (earned %lld, spent %lld), %d sold, upgrades %d/%d/%d",
                         books.Money(), static_cast<long long>(books.Credited()), static_cast<long long>(books.Debited()),
                         books.HelicoptersSold(), u[0], u[1], u[2]);
    }
    if (bot_ && n > 0 && n < static_cast<int>(sizeof line))
      std::snprintf(line + n, sizeof line - n, "; bot: %s", autoplay::TaskName(bot_->Doing()));
    Console::Progress(line);
  }

 private:
  double seconds_;
  long frames_;
  const economy::EconomyRecorder& recorder_;
  const autoplay::Autoplayer* bot_;
  int printed_ = 0;
};

/// A scene load failed since the start: the game cannot go on as its data meant.
bool SceneLoadFailed(Engine& engine) { return !engine.Scenes().LoadFailures().empty(); }

/// The window, unless the run is headless or none can open; a fallback says why in one line.
std::unique_ptr<Window> OpenWindowIfWanted(const Options& options, WindowOpener openWindow) {
  if (options.headless) return nullptr;
  if (!openWindow) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) Console::Note("this build has no window; running headless");
    return nullptr;
  }
  WindowOptions windowOptions;
  windowOptions.vsync = !options.noVsync && !options.screenshot;
  windowOptions.fullscreen = options.fullscreen;
  if (options.resolution) {
    windowOptions.width = options.resolution->width;
    windowOptions.height = options.resolution->height;
    windowOptions.fitToScreen = false;
  }
  std::string whyNot;
  std::unique_ptr<Window> window = openWindow(windowOptions, whyNot);
  if (!window) Console::Note(whyNot + ": running headless");
  return window;
}

/// Whether the frame about to be stepped is the run's last (runs with a fixed frame time).
bool IsLastFrame(const Engine& engine, const Options& options) {
  if (options.frames) return static_cast<long>(engine.FrameCount()) + 1 >= *options.frames;
  return engine.Now() + *engine.Config().fixedFrameTime >= *options.seconds - 1e-9;
}

/// Steps the engine until the run's end or until the player quits. Play runs in real time, paced as
/// the window presents its frames (Window::SyncsToDisplay); runs with a fixed frame time (screenshots)
/// go as fast as they draw.
void RunWindowLoop(Engine& engine, Window& window, const Options& options) {
  while (!engine.QuitRequested()) {
    if (options.frames && static_cast<long>(engine.FrameCount()) >= *options.frames) break;
    if (!options.frames && options.seconds && engine.Now() >= *options.seconds - 1e-9) break;
    if (SceneLoadFailed(engine)) break;
    window.PumpEvents();
    if (engine.QuitRequested()) break;
    if (window.Suspended()) {
      window.WaitForEvents(0.25);
      engine.Pacer().Restart();  // the time away is not game time
      continue;
    }
    if (options.screenshot && IsLastFrame(engine, options)) window.CaptureNextFrame(*options.screenshot);
    engine.Step();
  }
}

/// Steps the fixed frame time as fast as the machine allows, with a progress line every tenth, until
/// the run's end or a scene load fails.
void RunHeadless(Engine& engine, const Options& options, const economy::EconomyRecorder& recorder,
                 const autoplay::Autoplayer* bot) {
  double seconds = options.seconds.value_or(0);
  const long frames = options.frames.value_or(0);
  if (!options.seconds && !options.frames) seconds = kDefaultHeadlessSeconds;
  Console::Progress("running headless for " +
                    (options.frames ? std::to_string(frames) + " frames" : RoundedText(seconds, 3) + " simulated seconds"));
  Progress progress(options.frames ? 0 : seconds, frames, recorder, bot);
  while (!engine.QuitRequested() && !SceneLoadFailed(engine)) {
    if (options.frames && static_cast<long>(engine.FrameCount()) >= frames) break;
    if (!options.frames && engine.Now() >= seconds - 1e-9) break;
    engine.Step();
    progress.Update(engine);
  }
}

/// The error screen in the window: a timed run draws it once (into the screenshot, if one is asked
/// for) and ends; play shows it until the window is closed. The game stands still behind it.
void RunErrorScreen(Engine& engine, Window& window, const Options& options, const std::string& message,
                    const std::string& headline) {
  ShowErrorScreen(engine, message, headline);
  const bool timed = options.frames || options.seconds;
  if (timed && options.screenshot) window.CaptureNextFrame(*options.screenshot);
  do {
    window.PumpEvents();
    if (engine.QuitRequested()) break;
    engine.Step(0.0f);
    if (!timed) window.WaitForEvents(0.1);
  } while (!timed && !engine.QuitRequested());
}

/// "120 frames", "2.5 seconds" or, for play, until the end.
std::string RunLength(const Options& options) {
  if (options.frames) return std::to_string(*options.frames) + " frames";
  if (options.seconds) return RoundedText(*options.seconds, 3) + " seconds";
  return "until the window is closed";
}

/// Frames per second from the first frame to the last, and the time from start to the first frame.
void PrintWindowFigures(const Window& window, Clock::time_point started) {
  const auto first = window.FirstFrameTime();
  if (!first) return;
  const std::chrono::duration<double> total = Clock::now() - started, toFirst = *first - started,
                                      drawing = window.LastFrameTime() - *first;
  const double fps = window.FramesDrawn() > 1 && drawing.count() > 0 ? (window.FramesDrawn() - 1) / drawing.count() : 0;
  Console::Progress("window: " + std::to_string(window.FramesDrawn()) + " frames drawn in " + RoundedText(total.count(), 2) +
                    " s" + (fps > 0 ? ", " + RoundedText(fps, 1) + " frames per second" : "") + "; first frame " +
                    RoundedText(toFirst.count() * 1000, 0) + " ms after start");
  // What a frame costs without the pacer's wait: what a faster display could show.
  const FrameCosts& draw = window.DrawCosts();
  const FrameCosts& whole = window.FrameWorkCosts();
  if (whole.Count() > 0)
    Console::Progress("window: a frame costs " + RoundedText(whole.Median(), 1) + " ms (median; 90% within " +
                      RoundedText(whole.Quantile(0.9), 1) + "), of which drawing and presenting " +
                      RoundedText(draw.Median(), 1) + " ms (90% within " + RoundedText(draw.Quantile(0.9), 1) + ")");
}

/// Opens the scene named by --scene (a build index or a name), else the boot scene.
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

/// The build index a command line names by number or by scene name, or -1.
int BuildIndexNamed(const SceneManager& scenes, const std::string& s) {
  int index = -1;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
  if (ec == std::errc() && p == s.data() + s.size()) return index >= 0 && index < scenes.SceneCountInBuild() ? index : -1;
  return scenes.BuildIndexOf(s);
}

/// Keeps the first failure of a run: its exit status and what to tell the user.
struct Outcome {
  ExitCode code = ExitCode::Ok;
  std::string message;
  /// Records a failure, printing it unless it was printed already; a later failure is printed but the
  /// first one's status stays.
  void Fail(ExitCode failure, const std::string& why, bool printed = false) {
    if (!printed) Console::Error(why);
    if (code != ExitCode::Ok) return;
    code = failure;
    message = why;
  }
};

/// Where the assets are: --assets, else the first of the usual folders that has a build.json.
std::optional<fs::path> LocateAssets(const Options& options, const fs::path& executable, Outcome& outcome) {
  if (options.assetsDir) {
    if (FindAssets({*options.assetsDir})) return fs::path(*options.assetsDir);
    outcome.Fail(ExitCode::DataError, "--assets " + *options.assetsDir + ": there is no build.json in that folder");
    return std::nullopt;
  }
  const std::vector<fs::path> folders = AssetFolders(executable);
  if (auto found = FindAssets(folders)) return found;
  std::string where;
  for (const fs::path& f : folders) where += (where.empty() ? "" : ", ") + f.string();
  outcome.Fail(ExitCode::DataError, "no assets found (looked for build.json in " + where + "); name the folder with --assets");
  return std::nullopt;
}

/// Tells the boot scene's InitManager to open the scene --boot-into names instead of the stored one.
void RedirectBoot(Engine& engine, const std::string& scene, Outcome& outcome) {
  const int index = BuildIndexNamed(engine.Scenes(), scene);
  InitManager* init = engine.FindObjectOfType<InitManager>();
  if (index < 1 || !init) {
    outcome.Fail(ExitCode::DataError, "--boot-into " + scene + ": " +
                                          (index == 0 ? "that is the boot scene itself"
                                           : index < 0 ? "no such scene in the build"
                                                       : "the boot scene has no InitManager"));
    return;
  }
  init->OpenInstead(index);
  Console::Progress("the boot opens scene \"" + engine.Scenes().PathOfBuildIndex(index) + "\"");
}

}  // namespace

void RegisterAllTypes(TypeRegistry& types) {
  RegisterPlatformTypes(types);
  Vantelo::RegisterVanteloTypes(types);
  RegisterBaseTypes(types);
  RegisterHelicopterFactoryTypes(types);
  RegisterCoinRunnerTypes(types);
  Korvell::RegisterPublisherTypes(types);
}

std::vector<std::string> AssetFolderList(const fs::path& executable) {
  std::vector<std::string> list;
  for (const fs::path& f : AssetFolders(executable)) list.push_back(f.string());
  return list;
}

int RunGame(const Options& options, WindowOpener openWindow, const fs::path& executable) {
  const Clock::time_point started = Clock::now();
  Console::Start(options.ReportToStdout());
  struct StopConsole {
    ~StopConsole() { Console::Stop(); }
  } stopConsole;
  if (options.logFile) {
    std::string why;
    if (!Console::OpenLogFile(*options.logFile, why)) {
      Console::Error("cannot write the log file " + *options.logFile + ": " + why);
      return static_cast<int>(ExitCode::LogFileFailed);
    }
  }
  Outcome outcome;
  LogCapture log;
  TypeRegistry types;
  RegisterAllTypes(types);

  EngineConfig config;
  const std::optional<fs::path> assets = LocateAssets(options, executable, outcome);
  if (!assets) return static_cast<int>(outcome.code);
  config.assetsDir = *assets;
  config.persistentDir = options.dataDir ? fs::path(*options.dataDir) : Files::DefaultPersistentDir();
  // The application's data folder, where the shop keeps its catalogue, is the player's data folder too:
  // written to, so never the source tree or the installed assets.
  config.dataDir = config.persistentDir;
  config.seed = options.seed.value_or(0);

  // Declared before the engine, which must go first: the engine's drawing system uses the window.
  std::unique_ptr<Window> window = OpenWindowIfWanted(options, openWindow);
  // Headless runs and screenshots step a fixed frame time, so they are reproducible; play is real time.
  if (!window || options.screenshot) config.fixedFrameTime = kHeadlessFrame;

  Console::Progress("helicopter-factory: assets " + config.assetsDir.string() + ", data " + config.persistentDir.string() +
                    ", seed " + std::to_string(config.seed));
  // Checked before anything runs: a run that could not save would otherwise play to its end for nothing.
  std::string dataDirFault;
  if (!Files::PrepareWritableFolder(config.persistentDir, &dataDirFault))
    outcome.Fail(ExitCode::SaveFailed, "the data folder " + config.persistentDir.string() + " cannot be used: " + dataDirFault +
                                           "; nothing could be saved, so the run does not start");

  Engine engine(config, types);
  if (options.resetProgress && dataDirFault.empty()) ProgressReset::ForgetStored(engine);
  if (window) window->Attach(engine);
  // Nobody sees a headless run's labels: they stay where the data puts them.
  engine.Ui().Labels().SetEnabled(window != nullptr);
  // The economy's books and time series, in every run; the bot's runs are judged by its invariants.
  const double expectedSeconds = options.seconds ? *options.seconds
                                 : options.frames ? *options.frames * static_cast<double>(kHeadlessFrame)
                                 : window         ? 0
                                                  : kDefaultHeadlessSeconds;
  auto& recorder = engine.AddSystem(std::make_unique<economy::EconomyRecorder>(engine, expectedSeconds));
  autoplay::Autoplayer* bot = nullptr;
  RunFacts facts;
  facts.seed = config.seed;
  facts.mode = window ? "window" : "headless";
  facts.inputSource = options.input ? "script" : options.autoplay ? "autoplay" : window ? "window" : "none";
  facts.inputFile = options.input;

  if (outcome.code == ExitCode::Ok) {
    try {
      // The script first: a run that cannot replay it stops before any scene opens.
      std::unique_ptr<ScriptedPointerSource> script;
      if (options.input) script = ScriptedPointerSource::FromFile(*options.input);
      engine.Scenes().ReadBuildOrder();
      if (OpenFirstScene(engine, options)) {
        facts.scene = engine.Scenes().SceneAt(0)->Name();
        Console::Progress("opened scene \"" + facts.scene + "\" of " + std::to_string(engine.Scenes().SceneCountInBuild()) +
                          " in the build");
        Korvell::Korvell::AfterFirstSceneLoad();  // the publisher's SDKs start with every launch
      }
      if (options.bootInto && outcome.code == ExitCode::Ok) RedirectBoot(engine, *options.bootInto, outcome);
      if (script) {
        engine.Input().SetPointerSource(std::move(script));
        Console::Progress("replaying pointer script " + *options.input);
      }
      if (options.autoplay) {
        bot = &engine.Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine, config.seed));
        Console::Progress("the bot plays (seed " + std::to_string(config.seed) + ")" +
                          (window ? "; the mouse is ignored, the keys still steer" : ""));
      }
    } catch (const DataError& e) {
      outcome.Fail(ExitCode::DataError, e.what());
    }
  }

  if (outcome.code == ExitCode::Ok && !SceneLoadFailed(engine)) {
    if (window) {
      Console::Progress("window: " + std::to_string(window->PixelWidth()) + "x" + std::to_string(window->PixelHeight()) +
                        " pixels" + (window->Fullscreen() ? ", full screen" : "") + ", vsync " +
                        (window->SyncsToDisplay() ? "on" : "off") + "; running " + RunLength(options));
      RunWindowLoop(engine, *window, options);
    } else {
      RunHeadless(engine, options, recorder, bot);
    }
  }
  if (SceneLoadFailed(engine)) {
    outcome.Fail(ExitCode::DataError, engine.Scenes().LoadFailures().front(), true);  // the log said it
    Console::Error("stopping: the game cannot go on without that scene");
  }
  const bool refusedAtStart = !dataDirFault.empty();
  if (window && (outcome.code == ExitCode::DataError || refusedAtStart))
    RunErrorScreen(engine, *window, options, outcome.message,
                   refusedAtStart ? "The game cannot start: it could not save its progress."
                                  : "The game cannot go on: its data did not load.");

  // The run as played, before quitting saves it.
  recorder.Finish();
  std::vector<economy::Verdict> verdicts;
  if (bot) {
    std::string firstError;
    for (const LogEntry& entry : log.Entries())
      if (entry.level == LogLevel::Error) {
        firstError = entry.text;
        break;
      }
    verdicts = recorder.Checks().Verdicts(recorder.Ledger(), log.Count(LogLevel::Error), firstError);
  }

  engine.Quit();  // saves
  for (const auto* manager : engine.FindObjectsOfType<Vantelo::DataAssets::SaveManager>(true))
    if (manager->LastSaveFailed())
      outcome.Fail(ExitCode::SaveFailed, "the game could not be saved to " + Vantelo::DataAssets::SaveManager::SavePath() +
                                             "; progress since the last save is lost");
  if (!engine.Prefs().Flush())  // it retries what failed before
    outcome.Fail(ExitCode::SaveFailed, "the key-value store could not be saved to " + engine.Prefs().FilePath().string());
  for (const economy::Verdict& v : verdicts)
    if (!v.ok) outcome.Fail(ExitCode::InvariantBroken, std::string("invariant ") + v.name + " broken: " + v.detail);
  if (window) PrintWindowFigures(*window, started);
  const nlohmann::ordered_json saved = SavedValues(engine);
  // Sales in the whole run; a level handed over took its customers with it.
  const int sold = std::max(recorder.Ledger().HelicoptersSold(), HelicoptersSold(engine));
  const std::string inLevel = sold != HelicoptersSold(engine) ? " (" + std::to_string(HelicoptersSold(engine)) + " in this level)" : "";
  Console::Progress("done: " + std::to_string(engine.FrameCount()) + " frames, " + RoundedText(engine.Now(), 2) +
                    " s simulated, " + std::to_string(CarriedItems(engine)) + " items carried, money " +
                    (saved.contains("money") ? saved["money"].dump() : "-") + ", " + std::to_string(sold) +
                    (sold == 1 ? " helicopter" : " helicopters") + " sold" + inLevel + ", earned " +
                    std::to_string(recorder.Ledger().Credited()) + ", spent " +
                    std::to_string(recorder.Ledger().Debited()) + ", " +
                    std::to_string(log.Count(LogLevel::Warning)) + " warnings, " + std::to_string(log.Count(LogLevel::Error)) +
                    " errors");
  if (options.screenshot && outcome.code == ExitCode::Ok) {
    if (window && window->CaptureWritten())
      Console::Progress("screenshot: " + *options.screenshot);
    else
      outcome.Fail(ExitCode::ScreenshotFailed,
                   !window ? "no screenshot: it needs the window"
                           : "no screenshot was written to " + *options.screenshot +
                                 ": the window closed before the last frame, or the file could not be written (see above)");
  }
  if (options.report) {
    facts.status = outcome.code;
    facts.statusMessage = outcome.message;
    facts.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    facts.economy = &recorder;
    facts.invariants = bot ? &verdicts : nullptr;
    facts.bot = bot ? &bot->Stats() : nullptr;
    const std::string text = BuildReport(engine, log, facts).dump(2) + "\n";
    if (options.ReportToStdout())
      Console::Output(text);
    else if (Files::WriteAllText(*options.report, text))
      Console::Progress("report: " + *options.report);
    else
      outcome.Fail(ExitCode::ReportFailed, "cannot write the report " + *options.report);
  }
  if (!Console::LogFileHealthy()) outcome.Fail(ExitCode::LogFileFailed, "lines were lost writing the log file " + *options.logFile);
  return static_cast<int>(outcome.code);
}

}  // namespace app
