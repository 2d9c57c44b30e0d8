#include "Vantelo/LevelGeneration/LevelGenerator.h"

#include <string>

#include "Vantelo/LevelGeneration/LevelGeneratorData.h"
#include "Vantelo/LevelGeneration/Portal.h"
#include "Vantelo/LevelGeneration/Tile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

namespace Vantelo::LevelGeneration {

using platform::Vec3;

void LevelGenerator::OnLoad() {
  _levelEntrance = nullptr;
  _instantiatedLevel.clear();
}

void LevelGenerator::Generate(int level, int difficulty, int tileLength, Vec3 tileStartingPoint, Vec3 backPortalPoint,
                              platform::GameObject* levelEntrance) {
  // Checked before anything changes: a half-made level would leave the entrance switched off.
  const LevelGeneratorData* data =
      level >= 0 && level < static_cast<int>(_datas.size()) ? _datas[static_cast<std::size_t>(level)].Get() : nullptr;
  // The tests run in this order so that data is known to be non-null when Problem is called on it.
  std::string problem = !_townPortal ? "no portal template"
                        : !data      ? "no level data at index " + std::to_string(level)
                                     : data->Problem(tileLength);
  if (!problem.empty()) {
    platform::Log::Error("level generator " + AssetPath() + ": " + problem + "; no level generated");
    return;
  }

  _levelEntrance = levelEntrance;
  if (levelEntrance) levelEntrance->SetActive(false);

  platform::Engine& engine = platform::Engine::Current();
  auto* back = engine.Instantiate(_townPortal->gameObject(), tileStartingPoint + backPortalPoint, platform::Quat(1, 0, 0, 0))
                   ->GetComponent<Portal>();
  back->Initialize(this, false);
  _instantiatedLevel.emplace_back(&back->gameObject());

  SpawnLevel(*data, difficulty, tileLength, tileStartingPoint);
}

void LevelGenerator::SpawnLevel(const LevelGeneratorData& data, int difficulty, int tileLength, Vec3 tileStartingPoint) {
  const Tile& tile = *data.GetTile();
  Tile* previous = InstantiateLand(tile, tileStartingPoint);
  const int max = data.MaxLevel();
  // In 64 bits: the top difficulty is as large as the list of groups is long, and the budget runs down
  // by up to that much a tile.
  long long budget = difficulty;
  for (int k = 0; k < tileLength; ++k) {
    Tile* current = InstantiateLand(tile, previous->GetEndPoint()->Position());
    const long long remaining = tileLength - k;
    const int d = budget < max * remaining ? platform::Random::Range(0, max) : max;
    current->SpawnGroup(*data.GetGroup(d));
    budget -= d;
    previous = current;
  }
  Tile* last = InstantiateLand(tile, previous->GetEndPoint()->Position());
  // The exit portal goes with the level too: left behind, every run would add one more portal on the
  // spot where the next level's exit is laid.
  Portal* exit = last->SpawnPortal(*_townPortal, *this);
  _instantiatedLevel.emplace_back(&exit->gameObject());
}

Tile* LevelGenerator::InstantiateLand(const Tile& tile, Vec3 position) {
  platform::GameObject* copy = platform::Engine::Current().Instantiate(tile.gameObject(), position, platform::Quat(1, 0, 0, 0));
  _instantiatedLevel.emplace_back(copy);
  return copy->GetComponent<Tile>();
}

void LevelGenerator::DestroyLevel() {
  if (platform::GameObject* entrance = _levelEntrance.Get()) entrance->SetActive(true);
  platform::Engine& engine = platform::Engine::Current();
  for (const auto& object : _instantiatedLevel)
    if (platform::GameObject* o = object.Get()) engine.Destroy(*o);
  // Emptied so that a second call destroys nothing again and the next level starts its own list.
  _instantiatedLevel.clear();
}

}  // namespace Vantelo::LevelGeneration
