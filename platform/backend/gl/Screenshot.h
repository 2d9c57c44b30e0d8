#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::gl {

/// Reads the `width` x `height` pixels of the current framebuffer as RGB rows from the top.
std::vector<uint8_t> ReadFramebuffer(int width, int height);

/// Writes RGB rows from the top as a PNG; false with the reason in `error`.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace platform::gl
