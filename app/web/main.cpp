// The browser's entry point: the page passes its address's query as the command line (index.html),
// and the browser's frames drive the run.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/GameRun.h"
#include "platform/backend/web/BrowserStorage.h"
#include "platform/backend/web/WebWindow.h"

namespace {

/// Where the build packs the assets (app/CMakeLists.txt).
constexpr const char* kPackedAssets = "/assets";

/// Tells the page the run is over, with its exit status (after the last save was copied away).
EM_JS(void, hf_run_ended, (int status), {
  if (Module.onRunEnded) Module.onRunEnded(status);
});

std::unique_ptr<app::GameRun> run;  // lives as long as the page: the canvas keeps the last frame

void Frame() {
  if (run->Frame()) return;
  emscripten_cancel_main_loop();
  const int status = run->Finish();
  hf_run_ended(status);
}

bool Given(const std::vector<std::string>& args, const std::string& flag) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& a) { return a == flag || a.rfind(flag + "=", 0) == 0; });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The packed assets, and the data folder the browser keeps, unless the page's address names others.
  if (!Given(args, "--assets")) args.insert(args.end(), {"--assets", kPackedAssets});
  if (!Given(args, "--data-dir")) args.insert(args.end(), {"--data-dir", platform::web::kDataDir});
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "error: helicopter-factory: %s (the page's address gives the options: ?seconds=60&input=FILE)\n",
                 parsed.error.c_str());
    hf_run_ended(static_cast<int>(app::ExitCode::Usage));
    return static_cast<int>(app::ExitCode::Usage);
  }
  if (parsed.options.help || parsed.options.version) {
    if (parsed.options.help) std::printf("%s", app::Usage({}).c_str());
    if (parsed.options.version) std::printf("helicopter-factory %s\n", HF_VERSION);
    hf_run_ended(0);
    return 0;
  }
  platform::web::KeepFilesInBrowserStorage();
  int status = 0;
  run = app::GameRun::Start(parsed.options, &platform::web::OpenWindow, "/", status);
  if (!run) {
    hf_run_ended(status);
    return status;
  }
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}
