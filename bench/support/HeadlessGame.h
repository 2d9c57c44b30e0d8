#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"

namespace bench {

/// The assembled game's engine as a headless run makes it: every type of the executable, the source
/// tree's assets, a fresh data folder of its own (removed with it), 1/60 s a frame, the given seed,
/// and the labels left where the data puts them (nobody sees them). Nothing is loaded yet.
class HeadlessGame {
 public:
  HeadlessGame(const char* name, uint64_t seed);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  platform::Engine& engine() { return *engine_; }
  uint64_t Seed() const { return seed_; }

 private:
  std::filesystem::path data_;
  uint64_t seed_;
  platform::TypeRegistry types_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace bench
