#include "platform/backend/sdl/SoundFile.h"

#include <climits>

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform::sdl {

Mix_Chunk* LoadSound(std::string_view bytes, std::string& why) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    why = "the file is too large";
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  if (!chunk) why = Mix_GetError();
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
