#pragma once

#include <string>

namespace app {

/// `value` rounded to `decimals` places, for numbers people read: 18.000000938 gives 18.
double Rounded(double value, int decimals);
/// The same as text, without trailing zeros: "18", "2.5", "0.02".
std::string RoundedText(double value, int decimals);

}  // namespace app
