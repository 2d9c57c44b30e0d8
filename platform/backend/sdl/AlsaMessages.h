#pragma once

namespace platform::sdl {

/// ALSA prints its own error lines to standard error: where there is no sound card, SDL's probe of it
/// leaves half a dozen ahead of the reason SDL gives, which the game reports itself in one line. This
/// gives ALSA's library, when the machine has it, a handler that drops them, for the rest of the process.
/// Safe to call more than once; does nothing where ALSA is missing.
void QuietAlsa();

}  // namespace platform::sdl
