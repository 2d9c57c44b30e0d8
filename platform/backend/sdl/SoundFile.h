#pragma once

#include <string>
#include <string_view>

struct Mix_Chunk;

namespace platform::sdl {

/// A sound file's bytes (WAV, or what else the mixer reads) decoded into samples of the open audio
/// device's format, or null with the reason in `why`. The device must be open; the caller frees the
/// chunk with Mix_FreeChunk.
Mix_Chunk* LoadSound(std::string_view bytes, std::string& why);

/// The seconds a chunk plays for on the open device; 0 when the device's format is unknown.
float SoundSeconds(const Mix_Chunk& chunk);

}  // namespace platform::sdl
