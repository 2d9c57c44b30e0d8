/*
 * Parses the command line, answers usage errors, help and version itself, and otherwise returns
 * RunGame's exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/AssetLocation.h"
#include "app/CommandLine.h"
#include "app/ExitCode.h"
#include "app/Game.h"
#ifdef HF_WITH_WINDOW
#include "platform/backend/sdl/SdlWindow.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::filesystem::path executable = app::ExecutablePath(argc > 0 ? argv[0] : nullptr);
  const app::ParseResult parsed = app::ParseCommandLine(args);
  // Comes before the help and version checks, so a command line with an error fails even if it
  // also asks for help.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "helicopter-factory: %s\n(helicopter-factory --help lists the options)\n", parsed.error.c_str());
    return static_cast<int>(app::ExitCode::Usage);
  }
  if (parsed.options.help) {
    // Printed through "%s" so that a percent sign in the text is not read as a format.
    std::printf("%s", app::Usage(app::AssetFolderList(executable)).c_str());
    return 0;
  }
  if (parsed.options.version) {
    std::printf("helicopter-factory %s\n", HF_VERSION);
    return 0;
  }
#ifdef HF_WITH_WINDOW
  return app::RunGame(parsed.options, &platform::sdl::OpenWindow, executable);
#else
  return app::RunGame(parsed.options, nullptr, executable);
#endif
}
