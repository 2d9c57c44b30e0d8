#pragma once

namespace platform::web {

/// The player's data folder in the browser: a folder kept in IndexedDB (emscripten's IDBFS). The page
/// mounts it and reads it back before main runs (storage.js); the game reads and writes it as any
/// folder.
inline constexpr const char* kDataDir = "/data";

/// From now on every file written through Files (the save, the key-value store, the catalogue) is
/// copied to IndexedDB right after, so a reload or a closed tab keeps it. Copies run in the
/// background; one asked for while another runs follows it. `Module.hfStorage` tells the page how
/// many have finished and the last error.
void KeepFilesInBrowserStorage();

}  // namespace platform::web
