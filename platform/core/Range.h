#pragma once

#include <cstdio>
#include <string>

namespace platform {

/// The values a number read from data may take, both ends included. A field declares it beside its
/// name, `v("_maxSize", _maxSize, Range{0, 10000})`, and the data readers refuse a value outside it
/// with the file and path, so that nothing built from the number (copies, a grid, a division, a sum)
/// meets a value it cannot take. A vector or a list of numbers holds each of its elements to it.
struct Range {
  double min;
  double max;

  bool Contains(double v) const { return v >= min && v <= max; }
  /// "0 to 10000", "0 to 0.15": the ends as the data would write them.
  std::string Text() const { return Number(min) + " to " + Number(max); }

 private:
  static std::string Number(double v) {
    // Fifteen significant digits write every end the data uses without an exponent or a float's
    // noise ("0.15", "1000000000"); the browser's C++ library has no to_chars for floating point.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.15g", v);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  }
};

}  // namespace platform
