#include "platform/backend/sdl/SoundFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstdint>
#include <string>

namespace platform::sdl {

namespace {

uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

/// Why a WAV file's chunks cannot be what they claim, or "": the mixer allocates what a chunk's header
/// claims before it reads, so a few bytes claiming 4 GB would take 4 GB.
std::string WavChunkProblem(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return "";
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const uint64_t length = LittleEndian32(bytes, at + 4), left = bytes.size() - at - 8;
    if (length > left)
      return "a broken WAV file: its \"" + std::string(bytes.substr(at, 4)) + "\" chunk claims " +
             std::to_string(length) + " bytes where " + std::to_string(left) + " are left";
    at += 8 + length + (length & 1);  // chunks keep to even offsets
  }
  return "";
}

}  // namespace

Mix_Chunk* LoadSound(std::string_view bytes, std::string& why) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    why = "the file is too large";
    return nullptr;
  }
  if (why = WavChunkProblem(bytes); !why.empty()) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) {
    why = SDL_GetError();
    return nullptr;
  }
  // Closed here: the mixer leaves the stream open when it does not know the kind of file, even when
  // asked to close it.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
  if (!chunk) why = Mix_GetError();
  SDL_RWclose(stream);
  return chunk;
}

float SoundSeconds(const Mix_Chunk& chunk) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return 0;
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  if (rate <= 0 || bytesPerFrame <= 0) return 0;
  return static_cast<float>(chunk.alen) / static_cast<float>(bytesPerFrame) / static_cast<float>(rate);
}

}  // namespace platform::sdl
