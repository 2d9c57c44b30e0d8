#include "platform/backend/sdl/AlsaMessages.h"

#include <dlfcn.h>

namespace platform::sdl {

namespace {

// ALSA's snd_lib_error_handler_t, declared here so the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);

// May run on SDL's device-watching thread as well: it touches nothing.
void Drop(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() {
  [[maybe_unused]] static const bool quiet = [] {
    // The library SDL loads by the same name: kept open, so SDL's later open finds it with the handler set.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    return setHandler && setHandler(&Drop) == 0;
  }();
}

}  // namespace platform::sdl
