/*
 * Gives a test its own engine over temporary folders, with the log captured. SetUp makes folders
 * and capture once, then StartEngine builds a type registry and an engine on them. Restart repeats
 * only that last part, so files outlive the engine.
 */
#include "tests/support/EngineFixture.h"

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/persistence/Files.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/SceneManager.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  const auto base = fs::temp_directory_path();
  for (;;) {
    path_ = base / ("hf-test-" + std::to_string(rd()));
    std::error_code ec;
    // False also when the folder already exists, so a name clash draws another number instead of
    // sharing a folder.
    if (fs::create_directories(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void EngineFixture::SetUp() {
  platform::Log::SetPrinting(false);
  data_ = std::make_unique<TempDir>();
  appData_ = std::make_unique<TempDir>();
  assets_ = std::make_unique<TempDir>();
  log_ = std::make_unique<platform::LogCapture>();
  StartEngine();
}

void EngineFixture::StartEngine() {
  types_ = std::make_unique<platform::TypeRegistry>();
  platform::RegisterPlatformTypes(*types_);
  RegisterTypes(*types_);
  platform::EngineConfig config;
  config.assetsDir = AssetsDir();
  config.persistentDir = data_->Path();
  // Without it the data folder would be the temp assets folder's parent, shared by every test.
  config.dataDir = appData_->Path();
  config.fixedFrameTime = kFrame;
  config.seed = 1234;
  engine_ = std::make_unique<platform::Engine>(config, *types_);
  // Checked only at engine start: a build.json written later through WriteAsset is picked up here
  // after Restart.
  if (platform::Files::Exists(config.assetsDir / "build.json")) engine_->Scenes().ReadBuildOrder();
}

void EngineFixture::Restart() {
  engine_->Quit();
  // Must precede StartEngine, which replaces the registry this engine was built on.
  engine_.reset();
  StartEngine();
}

void EngineFixture::TearDown() {
  // A failing test shows what the engine logged, which the capture kept off the terminal.
  if (HasFailure() && log_)
    for (const auto& e : log_->Entries()) std::fprintf(stderr, "[log] %s\n", e.text.c_str());
  engine_.reset();
  types_.reset();
  log_.reset();
  assets_.reset();
  appData_.reset();
  data_.reset();
  platform::Log::SetPrinting(true);
}

void EngineFixture::WriteAsset(const std::string& relativePath, const std::string& text) {
  // A failed assertion leaves only this function; the calling test runs on.
  ASSERT_TRUE(platform::Files::WriteAllText(AssetsDir() / relativePath, text));
}

std::vector<std::string> Recorder::Matching(const std::string& prefix) const {
  std::vector<std::string> out;
  // Searching back from position 0 matches only at the start: "On" finds "OnEnable", not "LateOn".
  for (const auto& e : events_)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace testing_support
