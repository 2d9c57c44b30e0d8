#pragma once

#include <filesystem>
#include <memory>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"

namespace bench {

/// A headless engine stepping 1/60 s per frame, with the engine layer's and the framework's types,
/// reading `root`/assets (the build and scenes a benchmark wrote there) and keeping its save in
/// `root`/data; the build's first scene is loaded.
class FrameworkEngine {
 public:
  explicit FrameworkEngine(const std::filesystem::path& root);
  platform::Engine& engine() { return *engine_; }

 private:
  platform::TypeRegistry types_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace bench
