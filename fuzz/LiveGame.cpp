// The "live" target: a fuzzed scene, template or data asset in the running game.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "autoplay/Autoplayer.h"
#include "fuzz/TargetRuns.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"

namespace fuzz {

namespace fs = std::filesystem;
using platform::Files;
using platform::Json;

namespace {

constexpr const char* kFuzzScene = "scenes/Fuzz.json";
constexpr const char* kFuzzTemplate = "templates/Fuzz.json";
/// Frames a fuzzed scene of its own runs for, and a game scene with a fuzzed asset in it (the boot
/// opens the level after half a second; the bot then plays it for four seconds and more).
constexpr int kSceneFrames = 120;
constexpr int kGameFrames = 300;

/// A copy of the game's assets that inputs are written into, with one more scene in the build for
/// them, and where each data asset is used.
struct LiveAssets {
  fs::path folder;  // holds assets/ and data/
  fs::path assets;
  fs::path data;
  int fuzzScene = -1;
  /// The game's data assets by type.
  std::map<std::string, std::vector<std::string>> assetsOfType;
  /// A data asset's path to the build index of the first scene that uses it, directly or through
  /// other files.
  std::map<std::string, int> sceneUsing;
};

std::string ReadOrDie(const fs::path& file) {
  std::optional<std::string> text = Files::ReadAllText(file);
  if (!text) {
    std::fprintf(stderr, "fuzz: live: cannot read %s\n", file.c_str());
    std::abort();
  }
  return *text;
}

void WriteOrDie(const fs::path& file, const std::string& text) {
  if (!Files::WriteAllText(file, text)) {
    std::fprintf(stderr, "fuzz: live: cannot write %s\n", file.c_str());
    std::abort();
  }
}

const LiveAssets& Live() {
  static const LiveAssets live = [] {
    LiveAssets l;
    std::string folder = (fs::temp_directory_path() / "hf-fuzz-live-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    l.folder = folder;
    l.assets = l.folder / "assets";
    l.data = l.folder / "data";
    fs::copy(HF_ASSETS_DIR, l.assets, fs::copy_options::recursive);
    fs::create_directories(l.data);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Live().folder, ignored);
    });

    Json build = platform::ParseJson(ReadOrDie(l.assets / "build.json"), "build.json");
    std::vector<std::string> scenes = build["scenes"].get<std::vector<std::string>>();
    l.fuzzScene = static_cast<int>(scenes.size());
    build["scenes"].push_back(kFuzzScene);
    WriteOrDie(l.assets / "build.json", build.dump(2));
    WriteOrDie(l.assets / kFuzzScene, R"({"objects": []})");

    for (const auto& entry : fs::recursive_directory_iterator(l.assets)) {
      if (entry.path().extension() != ".json") continue;
      const std::string path = fs::relative(entry.path(), l.assets).string();
      try {
        const Json doc = platform::ParseJson(ReadOrDie(entry.path()), path);
        if (doc.is_object() && doc.contains("type") && doc["type"].is_string())
          l.assetsOfType[doc["type"].get<std::string>()].push_back(path);
      } catch (const platform::DataError&) {
      }
    }
    // What each scene uses: the files its text refers to, theirs, and so on.
    const std::regex reference("\"asset:([^\"]+)\"");
    for (int index = 0; index < l.fuzzScene; ++index) {
      std::set<std::string> seen;
      std::function<void(const std::string&)> visit = [&](const std::string& path) {
        if (!seen.insert(path).second || !fs::is_regular_file(l.assets / path)) return;
        const std::string text = ReadOrDie(l.assets / path);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), reference);
             it != std::sregex_iterator(); ++it)
          visit((*it)[1].str());
      };
      visit(scenes[static_cast<std::size_t>(index)]);
      for (const std::string& path : seen) l.sceneUsing.emplace(path, index);
    }
    return l;
  }();
  return live;
}

/// Puts a file back as it was when the input is done.
class Overwrite {
 public:
  Overwrite(const fs::path& file, const std::string& text) : file_(file) {
    if (auto old = Files::ReadAllText(file)) before_ = std::move(*old);
    WriteOrDie(file, text);
  }
  ~Overwrite() {
    if (before_) {
      WriteOrDie(file_, *before_);
    } else {
      std::error_code ignored;
      fs::remove(file_, ignored);
    }
  }
  Overwrite(const Overwrite&) = delete;
  Overwrite& operator=(const Overwrite&) = delete;

 private:
  fs::path file_;
  std::optional<std::string> before_;
};

}  // namespace

Outcome RunLive(std::string_view input) {
  const LiveAssets& live = Live();
  platform::Log::SetPrinting(false);
  std::optional<Json> doc;
  try {
    doc = platform::ParseJson(std::string(input), "fuzz/Input.json");
  } catch (const platform::DataError& e) {
    return {false, false, e.what()};
  }

  // Where the input goes and which scene then runs it.
  std::vector<std::unique_ptr<Overwrite>> written;
  int scene = live.fuzzScene;
  const std::string text(input);
  if (doc->is_object() && doc->contains("type") && !doc->contains("objects") && !doc->contains("root")) {
    const std::string type = (*doc)["type"].is_string() ? (*doc)["type"].get<std::string>() : "";
    auto paths = live.assetsOfType.find(type);
    if (paths == live.assetsOfType.end()) {
      // A type no game asset has: loaded from a scene of its own.
      written.push_back(std::make_unique<Overwrite>(live.assets / "data/Fuzz.json", text));
      written.push_back(std::make_unique<Overwrite>(
          live.assets / kFuzzScene,
          R"({"objects": [{"components": [{"type": "LevelData", "fields": {"Levels": []}}]}]})"));
    } else {
      // In place of one of the game's assets of its type, in the scene that uses that asset.
      const std::string& path = paths->second[std::hash<std::string>{}(text) % paths->second.size()];
      written.push_back(std::make_unique<Overwrite>(live.assets / path, text));
      if (auto using_ = live.sceneUsing.find(path); using_ != live.sceneUsing.end()) scene = using_->second;
    }
  } else if (doc->is_object() && doc->contains("root")) {
    written.push_back(std::make_unique<Overwrite>(live.assets / kFuzzTemplate, text));
    written.push_back(std::make_unique<Overwrite>(
        live.assets / kFuzzScene, R"({"objects": [{"template": "asset:templates/Fuzz.json"}]})"));
  } else {
    written.push_back(std::make_unique<Overwrite>(live.assets / kFuzzScene, text));
  }

  // A fresh game for every input, so what one input leaves behind cannot change the next.
  for (const auto& entry : fs::directory_iterator(live.data)) fs::remove_all(entry.path());
  platform::EngineConfig config;
  config.assetsDir = live.assets;
  config.persistentDir = live.data;
  config.dataDir = live.data;
  config.fixedFrameTime = 1.0f / 60.0f;
  config.seed = std::hash<std::string>{}(text);
  Outcome outcome{true, true, {}};
  {
    EndDataEngine();
    platform::Engine engine(config, GameTypes());
    engine.Scenes().ReadBuildOrder();
    engine.Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine, config.seed));
    const bool throughBoot = scene != live.fuzzScene && scene > 0;
    if (throughBoot) engine.Prefs().SetInt("SavedScene", scene);
    if (!engine.Scenes().Load(throughBoot ? 0 : scene)) {
      outcome = {true, false,
                 engine.Scenes().LoadFailures().empty() ? "" : engine.Scenes().LoadFailures().front()};
    } else {
      for (int frame = 0; frame < (throughBoot ? kGameFrames : kSceneFrames); ++frame) engine.Step();
      if (!engine.Scenes().LoadFailures().empty())
        outcome = {true, false, engine.Scenes().LoadFailures().front()};
    }
    engine.Quit();
  }
  return outcome;
}

}  // namespace fuzz
