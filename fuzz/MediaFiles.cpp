// The "png" and "wav" targets: sprite and sound files as the window reads them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/TargetRuns.h"
#include "platform/backend/sdl/SoundFile.h"
#include "platform/backend/gl/SpriteImage.h"

namespace fuzz {

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

/// An audio device that plays to nowhere, opened as the window opens its own.
void OpenSilentDevice() {
  static const bool open = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
      Broken(std::string("no silent audio device: ") + SDL_GetError());
    std::atexit([] {
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    return true;
  }();
  (void)open;
}

}  // namespace

Outcome RunPng(std::string_view input) {
  std::string why;
  const auto image = platform::gl::SpriteImage::Decode(input, why);
  // The signature and the header chunk are the parser; what follows them is the decoder's.
  const bool parsed = image || why.rfind("not a PNG picture", 0) != 0;
  if (!image) return {parsed, false, why};
  const std::size_t expected =
      static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4;
  if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected)
    Broken("png: a picture of " + std::to_string(image->width) + "x" + std::to_string(image->height) +
           " holds " + std::to_string(image->rgba.size()) + " bytes");
  return {true, true, {}};
}

Outcome RunWav(std::string_view input) {
  OpenSilentDevice();
  std::string why;
  Mix_Chunk* chunk = platform::sdl::LoadSound(input, why);
  // The mixer first tells the kind of file by its first bytes; what it recognised went on to a decoder.
  if (!chunk) return {why != "Unrecognized audio format", false, why};
  const float seconds = platform::sdl::SoundSeconds(*chunk);
  Mix_FreeChunk(chunk);
  if (!std::isfinite(seconds) || seconds < 0)
    Broken("wav: a sound of " + std::to_string(seconds) + " seconds");
  return {true, true, {}};
}

}  // namespace fuzz
