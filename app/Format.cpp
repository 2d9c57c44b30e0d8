/*
 * Rounds through a power of ten, then trims the printed text.
 */
#include "app/Format.h"

#include <cmath>
#include <cstdio>

namespace app {

double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double r = std::round(value * scale) / scale;
  // -0.04 to one decimal rounds to -0, which equals 0.
  return r == 0 ? 0.0 : r;  // no "-0"
}

std::string RoundedText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, Rounded(value, decimals));
  std::string s = text;
  // Without a point, as in "100", the zeros must stay.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace app
