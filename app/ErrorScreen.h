#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace app {

/// Puts a screen over everything the window draws that says what went wrong and how to quit, for a
/// run that cannot go on (a data file that does not load). Its own scene, on top of whatever is loaded.
/// `headline` is the first line, above the message.
void ShowErrorScreen(platform::Engine& engine, const std::string& message,
                     const std::string& headline = "The game cannot go on: its data did not load.");

}  // namespace app
