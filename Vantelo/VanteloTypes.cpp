#include "Vantelo/VanteloTypes.h"

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "platform/data/TypeRegistry.h"

namespace Vantelo {

void RegisterVanteloTypes(platform::TypeRegistry& types) {
  using namespace DataAssets;
  types.Asset<SaveableRuntimeIntVariable>("SaveableRuntimeIntVariable");
  types.Component<SaveManager>("SaveManager").Operation("SaveAll", &SaveManager::SaveAll);
}

}  // namespace Vantelo
