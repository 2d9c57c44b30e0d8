/*
 * Fills the type registry before building the engine on it, then loads scene 0, so the constructor
 * returns with a scene ready to step.
 */
#include "bench/support/FrameworkEngine.h"

#include "Vantelo/VanteloTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/SceneManager.h"

namespace bench {

FrameworkEngine::FrameworkEngine(const std::filesystem::path& root) {
  platform::RegisterPlatformTypes(types_);
  Vantelo::RegisterVanteloTypes(types_);
  platform::EngineConfig config;
  config.assetsDir = root / "assets";
  config.persistentDir = root / "data";
  config.fixedFrameTime = 1.0f / 60;
  engine_ = std::make_unique<platform::Engine>(config, types_);
  // Load takes an index into the build order, so the order is read first.
  engine_->Scenes().ReadBuildOrder();
  engine_->Scenes().Load(0);
}

}  // namespace bench
