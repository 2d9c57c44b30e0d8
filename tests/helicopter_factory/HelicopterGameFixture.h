#pragma once

#include <filesystem>

#include "Base/BaseTypes.h"
#include "Vantelo/VanteloTypes.h"
#include "helicopter_factory/HelicopterFactoryTypes.h"
#include "platform/data/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

/// The helicopter game's types (the engine's, the framework's, the template's and the game's), as
/// the executable registers them, over a test's own small assets.
class HelicopterTypesFixture : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(platform::TypeRegistry& types) override {
    Vantelo::RegisterVanteloTypes(types);
    RegisterBaseTypes(types);
    RegisterHelicopterFactoryTypes(types);
  }
};

/// The helicopter game through the real data files under assets/: every type its boot scene, yards
/// and templates use is registered.
class HelicopterGameFixture : public HelicopterTypesFixture {
 protected:
  std::filesystem::path AssetsDir() override { return std::filesystem::path(HF_SOURCE_DIR) / "assets"; }
};
