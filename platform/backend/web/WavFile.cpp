#include "platform/backend/web/WavFile.h"

#include <algorithm>
#include <cstdint>

namespace platform::web {

namespace {

uint32_t Le32(std::string_view b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::optional<float> WavSeconds(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  uint32_t byteRate = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const uint32_t size = Le32(b, at + 4);
    if (id == "fmt " && size >= 16 && at + 8 + 16 <= b.size()) byteRate = Le32(b, at + 8 + 8);
    if (id == "data") {
      if (byteRate == 0) return std::nullopt;
      // A writer that never went back to fill in the size leaves it too large: count what is there.
      const std::size_t bytes = std::min<std::size_t>(size, b.size() - (at + 8));
      return static_cast<float>(static_cast<double>(bytes) / byteRate);
    }
    if (size > b.size() - (at + 8)) break;  // a chunk that runs past the end: no data chunk follows
    at += 8 + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

}  // namespace platform::web
