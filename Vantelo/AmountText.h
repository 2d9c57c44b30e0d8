#pragma once

#include <cstdint>
#include <string>

namespace Vantelo {

/// An amount of money as players read it: up to four digits as they are (950, 9999); beyond, in
/// thousands, millions, billions or trillions with one decimal under a hundred of them (12.3K, 3.4M,
/// 120K), a decimal 0 left out (10K). Digits beyond are cut, not rounded, so a wallet never reads as
/// holding more than it does (99,999 is 99.9K). Negative amounts get a leading "-".
std::string AmountText(int64_t amount);

}  // namespace Vantelo
