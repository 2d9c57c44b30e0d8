/*
 * Connects the executable to a run: it registers the types of every layer, carries a GameRun from
 * start to exit status, and lists the asset folders as text.
 */
#include "app/Game.h"

#include <memory>

#include "Base/BaseTypes.h"
#include "Vantelo/VanteloTypes.h"
#include "app/AssetLocation.h"
#include "app/GameRun.h"
#include "coin_runner/CoinRunnerTypes.h"
#include "helicopter_factory/HelicopterFactoryTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/data/TypeRegistry.h"
#include "publisher/PublisherTypes.h"

namespace app {

void RegisterAllTypes(platform::TypeRegistry& types) {
  platform::RegisterPlatformTypes(types);
  Vantelo::RegisterVanteloTypes(types);
  RegisterBaseTypes(types);
  RegisterHelicopterFactoryTypes(types);
  RegisterCoinRunnerTypes(types);
  Korvell::RegisterPublisherTypes(types);
}

int RunGame(const Options& options, platform::WindowOpener openWindow, const std::filesystem::path& executable) {
  int exitCode = 0;
  std::unique_ptr<GameRun> run = GameRun::Start(options, openWindow, executable, exitCode);
  // A null run means preparation failed and Start has set exitCode; otherwise the status comes
  // from RunToEnd.
  return run ? run->RunToEnd() : exitCode;
}

std::vector<std::string> AssetFolderList(const std::filesystem::path& executable) {
  std::vector<std::string> list;
  // The run's own asset search uses this same list, so the help matches where it looks.
  for (const std::filesystem::path& f : AssetFolders(executable)) list.push_back(f.string());
  return list;
}

}  // namespace app
