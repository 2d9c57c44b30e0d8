#pragma once

#include <optional>
#include <string_view>

namespace platform::web {

/// A WAV file's length in seconds from its header (its format and data chunks), or nothing when the
/// bytes are no WAV file. The browser decodes sounds in the background; the audio model needs a
/// clip's length before its first step.
std::optional<float> WavSeconds(std::string_view bytes);

}  // namespace platform::web
