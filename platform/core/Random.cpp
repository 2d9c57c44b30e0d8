/*
 * Draws floats, integers and points from one shared generator with a fixed default seed, so each
 * draw shifts what later calls return.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace platform {

std::mt19937_64& Random::Generator() {
  static std::mt19937_64 generator(0x5eed);
  return generator;
}

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

float Random::Value() {
  // 24 bits so every value is exact in a float and 1 itself can come out.
  const uint64_t bits = Generator()() >> 40;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened because the span can exceed an int: from -2000000000 to 2000000000 it is 4000000000.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Generator()() % span));
}

glm::vec2 Random::InsideUnitCircle() {
  const float angle = Range(0.0f, 6.28318530718f);
  // The square root spreads points evenly by area: about a quarter land within radius 0.5.
  const float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace platform
