#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>

namespace platform {

/// The process's seedable random source. A headless run with the same seed and input is repeatable.
class Random {
 public:
  static void Seed(uint64_t seed);
  /// Uniform in [0, 1], both ends included.
  static float Value();
  /// Uniform float in [min, max].
  static float Range(float min, float max);
  /// Uniform integer in [min, max): max itself is never returned; min when max <= min.
  static int Range(int min, int max);
  /// Uniform point inside the unit circle (radius 1).
  static glm::vec2 InsideUnitCircle();

 private:
  static std::mt19937_64& Generator();
};

}  // namespace platform
