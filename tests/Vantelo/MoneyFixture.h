/*
 * Builds an in-memory money scene for tests and hands out pointers to its parts. SetUp writes the
 * data assets and the icon template, but no scene exists until a test calls Load, which writes the
 * scene, loads it as scene 0, fetches the pointers and steps once. The assets name one another by
 * path: the visualizer refers to the score pool, the icon slot and the money variable, so a
 * renamed file must be changed in each reference. From Load on, values announced by the money
 * variable collect in `changes`, which tests compare or clear.
 */
#pragma once

#include <string>
#include <vector>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pools/ScoreMovablePoolerSO.h"
#include "Vantelo/ResourceUI.h"
#include "Vantelo/RuntimeResourceUIVariable.h"
#include "Vantelo/ScoreMonitorVisualizer.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

/// The money loop's screen side: a main camera, a screen canvas with the money icon (ResourceUI on an
/// Image, registered in data/MoneyIcon.json) and the money text (IntVariableMonitor over
/// data/Money.json), the score-icon pool and a visualizer with d = 0.4 s. Subclasses add objects.
class MoneyFixture : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(platform::TypeRegistry& types) override { Vantelo::RegisterVanteloTypes(types); }

  // The base SetUp comes first because WriteAsset and the engine belong to it. Subclasses that
  // need more assets write them after calling this and before Load.
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
    WriteAsset("data/MoneyIcon.json", R"({"type": "RuntimeResourceUIVariable"})");
    WriteAsset(
        "templates/ScoreIcon.json",
        R"({"root": {"name": "ScoreIcon", "components": [{"type": "Image"}, {"type": "ScoreMovable"}]}})");
    WriteAsset(
        "data/ScorePool.json",
        R"({"type": "ScoreMovablePoolerSO", "fields": {"_maxSize": 8, "_behaviour": "asset:templates/ScoreIcon.json"}})");
    WriteAsset("data/Visualizer.json", R"({"type": "ScoreMonitorVisualizer", "fields": {
        "_scoreMovablePool": "asset:data/ScorePool.json", "_scoreUIParentObject": "asset:data/MoneyIcon.json",
        "_resource": "asset:data/Money.json", "_visualizationDuration": 0.4}})");
  }

  /// Loads the scene: the screen side plus `extraObjects` (a comma-led list of objects, or "").
  void Load(const std::string& extraObjects = "") {
    // The extra objects are spliced in directly after the HUD object, before the list closes. That
    // is why a non-empty `extraObjects` must begin with a comma and must not end with one.
    WriteAsset("build.json", R"({"scenes": ["scenes/Money.json"]})");
    WriteAsset("scenes/Money.json", R"({"objects": [
      {"name": "Camera", "id": "cam", "position": [0, 5, -10], "rotation": [20, 0, 0],
       "components": [{"type": "Camera", "fields": {"main": true}}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "MoneyIcon", "id": "icon", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [64, 64], "anchoredPosition": [-100, -60]}},
          {"type": "Image"},
          {"type": "ResourceUI", "fields": {"ResourceImageScalable": "#icon", "_runtimeResourceUIVariable": "asset:data/MoneyIcon.json"}}]},
        {"name": "MoneyText", "id": "text", "components": [
          {"type": "Text", "fields": {"text": "---"}},
          {"type": "IntVariableMonitor", "fields": {"_monitorVariable": "asset:data/Money.json", "_monitorText": "#text"}}]}]})" +
                                        extraObjects + "]}");
    // The build order is read after build.json is written, so index 0 stands for
    // scenes/Money.json.
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    money = Asset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    slot = Asset<Vantelo::RuntimeResourceUIVariable>("data/MoneyIcon.json");
    scorePool = Asset<Vantelo::Pools::ScoreMovablePoolerSO>("data/ScorePool.json");
    visualizer = Asset<Vantelo::ScoreMonitorVisualizer>("data/Visualizer.json");
    icon = engine().Find("MoneyIcon");
    moneyText = engine().Find("MoneyText")->GetComponent<platform::Text>();
    camera = engine().Find("Camera")->GetComponent<platform::Camera>();
    // Subscribing before the Step below means that a value announced during that first frame is
    // recorded too. A test that wants a clean list clears `changes` itself.
    money->ValueChanged.Add([this](int v) { changes.push_back(v); });
    Step();
  }

  template <class T>
  T* Asset(const std::string& path) {
    return engine().Assets().LoadAsset<T>(path);
  }
  /// Score icons that exist, flying or pooled.
  int ScoreIcons() { return engine().CountObjectsOfType<Vantelo::ScoreMovable>(true); }
  // Passing false leaves out the pooled icons, so ScoreIcons() minus this is the number waiting in
  // the pool.
  int FlyingScoreIcons() { return engine().CountObjectsOfType<Vantelo::ScoreMovable>(false); }
  // Reads x alone, so it describes the icon's size only while the scale is uniform.
  float IconScale() { return icon->transform().LocalScale().x; }

  // These pointers are null until Load has run, and the fixture does not own what they point to.
  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
  Vantelo::RuntimeResourceUIVariable* slot = nullptr;
  Vantelo::Pools::ScoreMovablePoolerSO* scorePool = nullptr;
  Vantelo::ScoreMonitorVisualizer* visualizer = nullptr;
  platform::GameObject* icon = nullptr;
  platform::Text* moneyText = nullptr;
  platform::Camera* camera = nullptr;
  /// Every value the money variable announced, in order.
  std::vector<int> changes;
};
