#pragma once

#include <charconv>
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
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
    return std::string(text, end);
  }
};

}  // namespace platform
