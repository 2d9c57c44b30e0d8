#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#ifdef HF_WITH_WINDOW
#include "platform/backend/sdl/SdlWindow.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "helicopter-factory: %s\n\n%s", parsed.error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }
#ifdef HF_WITH_WINDOW
  return app::RunGame(parsed.options, &platform::sdl::OpenWindow);
#else
  return app::RunGame(parsed.options);
#endif
}
