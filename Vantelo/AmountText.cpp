/*
 * Splits off the sign, then divides the magnitude by the largest unit that fits, in integer
 * arithmetic throughout.
 */
#include "Vantelo/AmountText.h"

namespace Vantelo {

std::string AmountText(int64_t amount) {
  // In unsigned arithmetic, so the most negative amount has a magnitude too.
  const bool negative = amount < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  std::string text = negative ? "-" : "";
  if (magnitude < 10000) return text + std::to_string(magnitude);
  static constexpr struct {
    uint64_t unit;
    char suffix;
  } kUnits[] = {{1000000000000, 'T'}, {1000000000, 'B'}, {1000000, 'M'}, {1000, 'K'}};
  // Units must stay in descending order, since the first that fits ends the loop; from 10000 up,
  // at least K fits.
  for (const auto& u : kUnits) {
    if (magnitude < u.unit) continue;
    const uint64_t whole = magnitude / u.unit;
    text += std::to_string(whole);
    // 12345 leaves 345, and 345 / 100 is 3: 12.3K.
    const uint64_t tenth = magnitude % u.unit / (u.unit / 10);
    if (whole < 100 && tenth != 0) text += "." + std::to_string(tenth);
    text += u.suffix;
    break;
  }
  return text;
}

}  // namespace Vantelo
