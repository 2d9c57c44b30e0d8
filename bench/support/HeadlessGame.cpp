/*
 * Sets up an engine over a temporary data folder of its own and removes both together.
 */
#include "bench/support/HeadlessGame.h"

#include <string>

#include <unistd.h>

#include "app/Game.h"
#include "platform/ui/UiSystem.h"

namespace bench {

// The process id keeps parallel runs apart: "shop" in process 42 gets the folder shop-42.
HeadlessGame::HeadlessGame(const char* name, uint64_t seed)
    : data_(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))),
      seed_(seed) {
  std::filesystem::create_directories(data_);
  app::RegisterAllTypes(types_);
  platform::EngineConfig config;
  config.assetsDir = std::filesystem::path(HF_SOURCE_DIR) / "assets";
  config.persistentDir = config.dataDir = data_;
  config.fixedFrameTime = 1.0f / 60;
  config.seed = seed;
  engine_ = std::make_unique<platform::Engine>(config, types_);
  engine_->Ui().Labels().SetEnabled(false);
}

HeadlessGame::~HeadlessGame() {
  // The engine goes before the folder it was configured to keep its data in.
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
}

}  // namespace bench
