#include "app/GameRun.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/ProgressReset.h"
#include "app/AssetLocation.h"
#include "app/Game.h"
#include "app/Console.h"
#include "app/ErrorScreen.h"
#include "app/ExitCode.h"
#include "app/Format.h"
#include "app/InterruptSignals.h"
#include "app/Report.h"
#include "autoplay/Autoplayer.h"
#include "economy/EconomyRecorder.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/FolderLock.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "publisher/Korvell.h"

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
  while (!engine.QuitRequested() && !SceneLoadFailed(engine) && !InterruptSignals::Received()) {
    if (options.frames && static_cast<long>(engine.FrameCount()) >= frames) break;
    if (!options.frames && engine.Now() >= seconds - 1e-9) break;
    engine.Step();
    progress.Update(engine);
  }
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

/// Takes the data folder for this run. False, having said which folder is in use and by which process,
/// when another copy of the game holds it: two copies would each overwrite the other's progress.
bool HoldDataFolder(const fs::path& folder, std::unique_ptr<FolderLock>& lock) {
  FolderLock::Attempt attempt = FolderLock::Take(folder);
  if (attempt.taken) {
    Console::Error("the data folder " + folder.string() + " is in use by another copy of the game" +
                   (attempt.holder > 0 ? " (process " + std::to_string(attempt.holder) + ")" : std::string()) +
                   "; close that one first, or give this one another --data-dir");
    return false;
  }
  // A folder that cannot be used at all is refused later, with the reason.
  std::error_code ec;
  if (!attempt.lock && fs::is_directory(folder, ec))
    Console::Note("the data folder cannot be locked (" + attempt.why + "); another copy of the game could use it at the same time");
  lock = std::move(attempt.lock);
  return true;
}

/// Writes the report where --report names ("-": standard output); a failure, with the system's
/// reason, fails the run.
void WriteReport(const std::string& where, const std::string& text, Outcome& outcome) {
  const bool toStdout = where == "-";
  std::string why;
  if (toStdout ? Console::Output(text, why) : Files::WriteAllText(where, text, &why)) {
    if (!toStdout) Console::Progress("report: " + where);
    return;
  }
  outcome.Fail(ExitCode::ReportFailed,
               "cannot write the report " + (toStdout ? std::string("to standard output") : where) + ": " + why);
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

/// Everything a run holds, in the order it must be made (and so, reversed, unmade): the console
/// last of all, the window after the engine whose drawing system uses it. Its member functions are
/// the steps of preparing and concluding the run.
struct GameRun::State {
  struct StopConsole {
    ~StopConsole() { Console::Stop(); }
  };
  State(const Options& o, const fs::path& exe) : options(o), executable(exe) {}

  /// The log file, the types, the assets, the data folder, the window and the engine with the
  /// economy's recorder. False when the run cannot start at all, with the status in `exitCode`; a
  /// data folder that cannot be written is an outcome instead (the window shows it).
  bool Prepare(WindowOpener openWindow, int& exitCode);
  /// The pointer script, the first scene, the boot's redirection and the bot.
  void OpenFirstSceneAndInput();
  /// The recorder's last sample and, in runs the bot played, the invariants' verdicts.
  void Judge();
  /// Quits the engine, which saves, and fails the run on what could not be saved or on an interrupt.
  void SaveAndQuit();
  void FailOnBrokenInvariants();
  /// The window's figures and the one-line summary.
  void PrintFigures();
  /// Fails the run on a screenshot asked for and not written.
  void CheckScreenshot();
  void WriteReportIfAsked();

  Options options;
  fs::path executable;
  Clock::time_point started = Clock::now();
  StopConsole stopConsole;
  InterruptSignals interruptSignals;
  Outcome outcome;
  LogCapture log;
  TypeRegistry types;
  EngineConfig config;
  std::unique_ptr<FolderLock> dataFolderLock;  // held until the engine has saved and gone
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  economy::EconomyRecorder* recorder = nullptr;
  autoplay::Autoplayer* bot = nullptr;
  std::vector<economy::Verdict> verdicts;
  RunFacts facts;
  std::string dataDirFault;
  enum class Phase { Playing, ErrorScreen, Over } phase = Phase::Over;
};

bool GameRun::State::Prepare(WindowOpener openWindow, int& exitCode) {
  if (options.logFile) {
    std::string why;
    if (!Console::OpenLogFile(*options.logFile, why)) {
      Console::Error("cannot write the log file " + *options.logFile + ": " + why);
      exitCode = static_cast<int>(ExitCode::LogFileFailed);
      return false;
    }
  }
  RegisterAllTypes(types);

  const std::optional<fs::path> assets = LocateAssets(options, executable, outcome);
  if (!assets) {
    exitCode = static_cast<int>(outcome.code);
    return false;
  }
  config.assetsDir = *assets;
  config.persistentDir = options.dataDir ? fs::path(*options.dataDir) : Files::DefaultPersistentDir();
  // The application's data folder, where the shop keeps its catalogue, is the player's data folder too:
  // written to, so never the source tree or the installed assets.
  config.dataDir = config.persistentDir;
  config.seed = options.seed.value_or(0);
  if (!HoldDataFolder(config.persistentDir, dataFolderLock)) {
    exitCode = static_cast<int>(ExitCode::DataFolderInUse);
    return false;
  }

  window = OpenWindowIfWanted(options, openWindow);
  // Headless runs, screenshots and --fixed-step step a fixed frame time, so they are reproducible;
  // play is real time.
  if (!window || options.screenshot || options.fixedStep) config.fixedFrameTime = kHeadlessFrame;

  Console::Progress("helicopter-factory: assets " + config.assetsDir.string() + ", data " + config.persistentDir.string() +
                    ", seed " + std::to_string(config.seed));
  // Checked before anything runs: a run that could not save would otherwise play to its end for nothing.
  if (!Files::PrepareWritableFolder(config.persistentDir, &dataDirFault))
    outcome.Fail(ExitCode::SaveFailed, "the data folder " + config.persistentDir.string() + " cannot be used: " +
                                           dataDirFault + "; nothing could be saved, so the run does not start");

  engine = std::make_unique<Engine>(config, types);
  if (options.resetProgress && dataDirFault.empty()) ProgressReset::ForgetStored(*engine);
  if (window) window->Attach(*engine);
  // Nobody sees a headless run's labels: they stay where the data puts them.
  engine->Ui().Labels().SetEnabled(window != nullptr);
  // The economy's books and time series, in every run; the bot's runs are judged by its invariants.
  const double expectedSeconds = options.seconds ? *options.seconds
                                 : options.frames ? *options.frames * static_cast<double>(kHeadlessFrame)
                                 : window         ? 0
                                                  : kDefaultHeadlessSeconds;
  recorder = &engine->AddSystem(std::make_unique<economy::EconomyRecorder>(*engine, expectedSeconds));
  facts.seed = config.seed;
  facts.mode = window ? "window" : "headless";
  facts.inputSource = options.input ? "script" : options.autoplay ? "autoplay" : window ? "window" : "none";
  facts.inputFile = options.input;
  return true;
}

void GameRun::State::OpenFirstSceneAndInput() {
  try {
    // The script first: a run that cannot replay it stops before any scene opens.
    std::unique_ptr<ScriptedPointerSource> script;
    if (options.input) script = ScriptedPointerSource::FromFile(*options.input);
    engine->Scenes().ReadBuildOrder();
    if (OpenFirstScene(*engine, options)) {
      facts.scene = engine->Scenes().SceneAt(0)->Name();
      Console::Progress("opened scene \"" + facts.scene + "\" of " + std::to_string(engine->Scenes().SceneCountInBuild()) +
                        " in the build");
      Korvell::Korvell::AfterFirstSceneLoad();  // the publisher's SDKs start with every launch
    }
    if (options.bootInto && outcome.code == ExitCode::Ok) RedirectBoot(*engine, *options.bootInto, outcome);
    if (script) {
      engine->Input().SetPointerSource(std::move(script));
      Console::Progress("replaying pointer script " + *options.input);
    }
    if (options.autoplay) {
      bot = &engine->Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(*engine, config.seed));
      Console::Progress("the bot plays (seed " + std::to_string(config.seed) + ")" +
                        (window ? "; the mouse is ignored, the keys still steer" : ""));
    }
  } catch (const DataError& e) {
    outcome.Fail(ExitCode::DataError, e.what());
  }
}

void GameRun::State::Judge() {
  // The run as played, before quitting saves it.
  recorder->Finish();
  if (!bot) return;
  std::string firstError;
  for (const LogEntry& entry : log.Entries())
    if (entry.level == LogLevel::Error) {
      firstError = entry.text;
      break;
    }
  verdicts = recorder->Checks().Verdicts(recorder->Ledger(), log.Count(LogLevel::Error), firstError);
}

void GameRun::State::SaveAndQuit() {
  engine->Quit();  // saves
  for (const auto* manager : engine->FindObjectsOfType<Vantelo::DataAssets::SaveManager>(true))
    if (manager->LastSaveFailed())
      outcome.Fail(ExitCode::SaveFailed, "the game could not be saved to " + Vantelo::DataAssets::SaveManager::SavePath() +
                                             "; progress since the last save is lost");
  if (!engine->Prefs().Flush())  // it retries what failed before
    outcome.Fail(ExitCode::SaveFailed, "the key-value store could not be saved to " + engine->Prefs().FilePath().string());
  if (const int signal = InterruptSignals::Received())
    outcome.Fail(ExitCode::Interrupted, std::string("interrupted by ") + InterruptSignals::Name(signal) + " after " +
                                            RoundedText(engine->Now(), 2) + " s of play" +
                                            (outcome.code == ExitCode::Ok ? "; the game was saved" : ""));
}

void GameRun::State::FailOnBrokenInvariants() {
  for (const economy::Verdict& v : verdicts)
    if (!v.ok) outcome.Fail(ExitCode::InvariantBroken, std::string("invariant ") + v.name + " broken: " + v.detail);
}

void GameRun::State::PrintFigures() {
  if (window) PrintWindowFigures(*window, started);
  Console::Progress(SummaryLine(*engine, log, recorder->Ledger()));
}

void GameRun::State::CheckScreenshot() {
  if (!options.screenshot || outcome.code != ExitCode::Ok) return;
  if (window && window->CaptureWritten())
    Console::Progress("screenshot: " + *options.screenshot);
  else
    outcome.Fail(ExitCode::ScreenshotFailed,
                 !window ? "no screenshot: it needs the window"
                         : "no screenshot was written to " + *options.screenshot +
                               ": the window closed before the last frame, or the file could not be written (see above)");
}

void GameRun::State::WriteReportIfAsked() {
  if (!options.report) return;
  facts.status = outcome.code;
  facts.statusMessage = outcome.message;
  facts.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  facts.economy = recorder;
  facts.invariants = bot ? &verdicts : nullptr;
  facts.bot = bot ? &bot->Stats() : nullptr;
  WriteReport(*options.report, ReportText(*engine, log, facts), outcome);
}

GameRun::GameRun(std::unique_ptr<State> state) : state_(std::move(state)) {}
GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::Start(const Options& options, WindowOpener openWindow, const fs::path& executable,
                                        int& exitCode) {
  Console::Start(options.ReportToStdout());
  auto state = std::make_unique<State>(options, executable);
  if (!state->Prepare(openWindow, exitCode)) return nullptr;
  if (state->outcome.code == ExitCode::Ok) state->OpenFirstSceneAndInput();
  std::unique_ptr<GameRun> run(new GameRun(std::move(state)));
  run->BeginPlay();
  return run;
}

void GameRun::BeginPlay() {
  State& s = *state_;
  if (s.outcome.code != ExitCode::Ok || SceneLoadFailed(*s.engine)) {
    EndPlay();
    return;
  }
  s.phase = State::Phase::Playing;
  if (const Window* window = s.window.get())
    Console::Progress("window: " + std::to_string(window->PixelWidth()) + "x" + std::to_string(window->PixelHeight()) +
                      " pixels" + (window->Fullscreen() ? ", full screen" : "") + ", vsync " +
                      (window->SyncsToDisplay() ? "on" : "off") + "; running " + RunLength(s.options));
}

void GameRun::EndPlay() {
  State& s = *state_;
  Engine& engine = *s.engine;
  s.phase = State::Phase::Over;
  if (SceneLoadFailed(engine)) {
    s.outcome.Fail(ExitCode::DataError, engine.Scenes().LoadFailures().front(), true);  // the log said it
    Console::Error("stopping: the game cannot go on without that scene");
  }
  const bool refusedAtStart = !s.dataDirFault.empty();
  if (s.window && (s.outcome.code == ExitCode::DataError || refusedAtStart)) {
    // A timed run draws it once (into the screenshot, if one is asked for) and ends; play shows it
    // until the window is closed. The game stands still behind it.
    ShowErrorScreen(engine, s.outcome.message,
                    refusedAtStart ? "The game cannot start: it could not save its progress."
                                   : "The game cannot go on: its data did not load.");
    if ((s.options.frames || s.options.seconds) && s.options.screenshot) s.window->CaptureNextFrame(*s.options.screenshot);
    s.phase = State::Phase::ErrorScreen;
  }
}

bool GameRun::Frame() {
  State& s = *state_;
  Engine& engine = *s.engine;
  Window& window = *s.window;
  const Options& options = s.options;
  if (s.phase == State::Phase::Playing) {
    const bool over = engine.QuitRequested() || InterruptSignals::Received() ||
                      (options.frames && static_cast<long>(engine.FrameCount()) >= *options.frames) ||
                      (!options.frames && options.seconds && engine.Now() >= *options.seconds - 1e-9) ||
                      SceneLoadFailed(engine);
    if (!over) window.PumpEvents();
    if (over || engine.QuitRequested()) {
      EndPlay();
      return s.phase != State::Phase::Over;
    }
    if (window.Suspended()) {
      window.WaitForEvents(0.25);
      engine.Pacer().Restart();  // the time away is not game time
      return true;
    }
    if (options.screenshot && IsLastFrame(engine, options)) window.CaptureNextFrame(*options.screenshot);
    engine.Step();
    return true;
  }
  if (s.phase == State::Phase::ErrorScreen) {
    const bool timed = options.frames || options.seconds;
    window.PumpEvents();
    const bool quit = engine.QuitRequested() || InterruptSignals::Received();
    if (!quit) engine.Step(0.0f);
    if (timed || quit) {
      s.phase = State::Phase::Over;
      return false;
    }
    window.WaitForEvents(0.1);
    return true;
  }
  return false;
}

int GameRun::RunToEnd() {
  State& s = *state_;
  if (s.phase == State::Phase::Playing && !s.window) {
    RunHeadless(*s.engine, s.options, *s.recorder, s.bot);
    EndPlay();
  }
  while (s.window && Frame()) {
  }
  return Finish();
}

int GameRun::Finish() {
  State& s = *state_;
  s.Judge();
  s.SaveAndQuit();
  s.FailOnBrokenInvariants();
  s.PrintFigures();
  s.CheckScreenshot();
  s.WriteReportIfAsked();
  if (!Console::LogFileHealthy())
    s.outcome.Fail(ExitCode::LogFileFailed,
                   "lines were lost writing the log file " + *s.options.logFile + ": " + Console::LogFileFault());
  return static_cast<int>(s.outcome.code);
}

}  // namespace app
