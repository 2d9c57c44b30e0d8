#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace app {

/// Puts a screen over everything the window draws that says what went wrong and how to quit, for a
/// run that cannot go on (a data file that does not load). Its own scene, on top of whatever is loaded.
void ShowErrorScreen(platform::Engine& engine, const std::string& message);

}  // namespace app
