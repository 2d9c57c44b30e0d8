#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace testing_support {

/// A folder under the system's temp folder, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A headless engine with a fixed frame time of 1/60 s, a temporary persistent data folder and a
/// captured log. Subclasses register their types in RegisterTypes().
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  /// Registers the types the test's data and code use. The platform's own types are always there.
  virtual void RegisterTypes(platform::TypeRegistry& types) {}
  /// The folder the engine reads build.json, scenes and assets from; defaults to a temp folder.
  virtual std::filesystem::path AssetsDir() { return assets_->Path(); }

  /// Writes a file under the assets folder.
  void WriteAsset(const std::string& relativePath, const std::string& text);

  /// Ends the current engine and starts a new one over the same folders, as a restart of the game would.
  void Restart();

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step();
  }
  void Simulate(float seconds) { engine_->Simulate(seconds); }

  platform::Engine& engine() { return *engine_; }
  platform::LogCapture& log() { return *log_; }
  const std::filesystem::path& DataDir() const { return data_->Path(); }
  /// The application's data folder (files shipped with the game); a temporary folder of its own.
  const std::filesystem::path& AppDataDir() const { return appData_->Path(); }

  platform::GameObject* Create(const std::string& name, platform::Transform* parent = nullptr) {
    return engine_->CreateObject(name, parent);
  }

 private:
  void StartEngine();

  std::unique_ptr<TempDir> data_;
  std::unique_ptr<TempDir> appData_;
  std::unique_ptr<TempDir> assets_;
  std::unique_ptr<platform::LogCapture> log_;
  std::unique_ptr<platform::TypeRegistry> types_;
  std::unique_ptr<platform::Engine> engine_;
};

/// Collects event names in order, for assertions on callback sequences.
class Recorder {
 public:
  void Add(std::string event) { events_.push_back(std::move(event)); }
  const std::vector<std::string>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  /// The events whose text starts with `prefix`.
  std::vector<std::string> Matching(const std::string& prefix) const;

 private:
  std::vector<std::string> events_;
};

}  // namespace testing_support
