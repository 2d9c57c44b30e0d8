#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace platform {

/// How long frames took, kept as a histogram in tenths of a millisecond (slower than a second counts as
/// a second), so a run of any length costs the same memory. Quantiles come to the tenth.
class FrameCosts {
 public:
  void Add(double milliseconds) {
    const double ms = std::max(0.0, milliseconds);
    ++bins_[std::min(kBins - 1, static_cast<int>(ms / kBinMs))];
    ++count_;
    max_ = std::max(max_, ms);
  }
  uint64_t Count() const { return count_; }
  /// The time within which the share `q` (0 to 1) of the frames came, at the middle of its tenth; 0
  /// with no frames.
  double Quantile(double q) const {
    if (count_ == 0) return 0;
    const auto wanted = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * count_)));
    uint64_t seen = 0;
    for (int i = 0; i < kBins; ++i)
      if ((seen += bins_[i]) >= wanted) return (i + 0.5) * kBinMs;
    return (kBins - 0.5) * kBinMs;
  }
  double Median() const { return Quantile(0.5); }
  double Max() const { return max_; }

 private:
  static constexpr int kBins = 10000;
  static constexpr double kBinMs = 0.1;
  std::array<uint32_t, kBins> bins_{};
  uint64_t count_ = 0;
  double max_ = 0;
};

}  // namespace platform
