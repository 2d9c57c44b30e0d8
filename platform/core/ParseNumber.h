#pragma once

#include <charconv>
#include <string_view>

namespace platform {

/// The one syntax for numbers a person writes outside the data files (the command line, pointer
/// scripts): decimal as std::from_chars reads it ("12", "-0.5", "1e3"), the whole text and nothing
/// else; no hexadecimal ("0x10"), no "+", no spaces. Callers refuse what their value cannot be
/// (a negative count, "inf").
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && !text.empty();
}

}  // namespace platform
