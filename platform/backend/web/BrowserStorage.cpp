#include "platform/backend/web/BrowserStorage.h"

#include <filesystem>

#include <emscripten.h>

#include "platform/persistence/Files.h"

// IDBFS copies the whole mounted folder each time, comparing timestamps, so one copy covers every
// write made before it started. It starts after the current frame, once a write's companions (the
// removal of a probe or of a temporary file) are done; a file that goes away while a copy runs
// fails it, and the next copy, asked for at once, takes the folder as it is then.
EM_JS(void, hf_storage_copy, (), {
  const s = Module.hfStorage;
  if (s.running) {
    s.again = true;
    return;
  }
  s.running = true;
  let failures = 0;
  const run = () => FS.syncfs(false, error => {
    if (error && ++failures < 3) {
      run();
      return;
    }
    if (error) {
      s.error = String(error);
      err('storage: the data folder could not be copied to the browser storage: ' + error);
    }
    s.copies++;
    if (s.again) {
      s.again = false;
      failures = 0;
      run();
      return;
    }
    s.running = false;
    for (const resolve of s.waiting.splice(0)) resolve();
  });
  setTimeout(run, 0);
});

namespace platform::web {

namespace {

void Copy(const std::filesystem::path& file) {
  std::error_code ec;
  const auto relative = std::filesystem::relative(file, kDataDir, ec);
  if (ec || relative.empty() || *relative.begin() == "..") return;  // a report or log elsewhere: in memory only
  hf_storage_copy();
}

}  // namespace

void KeepFilesInBrowserStorage() { Files::SetWriteObserver(&Copy); }

}  // namespace platform::web
