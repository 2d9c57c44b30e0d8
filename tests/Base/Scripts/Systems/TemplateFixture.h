#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/GameFlow/GameManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/persistence/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

/// A build for the template's flow: the boot scene (a Managers object with the scene controller, the
/// game and level managers, plus the test's own objects) and three level scenes "LevelA", "LevelB" and
/// "LevelC", listed in that order by the level data "data/Levels.json". The pointer is the test's.
class TemplateFixture : public EngineFixture {
 protected:
  void RegisterTypes(platform::TypeRegistry& types) override {
    Vantelo::RegisterVanteloTypes(types);
    RegisterBaseTypes(types);
  }

  /// Writes the build and opens the boot scene. `levelList` is the JSON list of the level data.
  void Boot(const std::string& extraObjects = "", const std::string& levelList = R"([{"LoadLevelID": "LevelA"},
      {"LoadLevelID": "LevelB"}, {"LoadLevelID": "LevelC"}])") {
    std::string build = R"({"scenes": ["scenes/Boot.json")";
    for (const char* name : {"LevelA", "LevelB", "LevelC"}) {
      build += std::string(R"(, "scenes/)") + name + R"(.json")";
      WriteAsset(std::string("scenes/") + name + ".json", std::string(R"({"objects": [{"name": "In )") + name + R"("}]})");
    }
    WriteAsset("build.json", build + "]}");
    WriteAsset("data/Levels.json", R"({"type": "LevelData", "fields": {"Levels": )" + levelList + "}}");
    WriteAsset("scenes/Boot.json", R"({"objects": [{"name": "Managers", "components": [{"type": "Managers"},
        {"type": "SceneController"}, {"type": "GameManager"},
        {"type": "LevelManager", "fields": {"LevelData": "asset:data/Levels.json"}}]})" +
                                       (extraObjects.empty() ? "" : ", " + extraObjects) + "]}");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    pointer = &engine().Input().SetPointerSource(std::make_unique<platform::ProgrammaticPointerSource>());
    scenes = SceneController::Instance();
    game = GameManager::Instance();
    levels = LevelManager::Instance();
    ASSERT_TRUE(scenes && game && levels);
  }

  /// Steps until `done` holds; false after `seconds`.
  bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
    for (int f = 0; f * kFrame < seconds; ++f) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  /// Asks the level manager for a load through `load` and waits until the scene is announced.
  void LoadAndWait(void (LevelManager::*load)()) {
    (levels->*load)();
    ASSERT_TRUE(RunUntil([&] { return !scenes->loadingInProgress(); }));
  }
  std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    for (platform::Scene* s : engine().Scenes().LoadedScenes()) names.push_back(s->Name());
    return names;
  }
  /// A press and release in two frames.
  void Tap(platform::Vec2 at = {640, 360}) {
    pointer->Press(at);
    Step();
    pointer->Release(at);
    Step();
  }
  platform::KeyValueStore& Prefs() { return engine().Prefs(); }

  platform::ProgrammaticPointerSource* pointer = nullptr;
  SceneController* scenes = nullptr;
  GameManager* game = nullptr;
  LevelManager* levels = nullptr;
};

}  // namespace testing_support
