#pragma once

#include <chrono>
#include <optional>

namespace platform {

namespace detail {
void SleepUntil(std::chrono::steady_clock::time_point when);
}  // namespace detail

/// Where a frame pacer reads the time and how it sleeps: the steady clock and the thread's sleep,
/// unless a test gives its own.
struct PacerTime {
  std::chrono::steady_clock::time_point (*now)() = &std::chrono::steady_clock::now;
  void (*sleepUntil)(std::chrono::steady_clock::time_point) = &detail::SleepUntil;
};

/// Real-time pacing, the one place that measures a frame and waits for the next. The engine takes
/// each real-time frame's length from it; the window loop asks it to wait where the display does not
/// pace presenting (no vsync). Headless runs, which step a fixed frame time, use neither.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// The longest a frame may count: a stall (a debugger, a window drag) must not make the world jump.
  static constexpr float kMaxFrameSeconds = 0.1f;
  /// What the first frame, and the first after a restart, counts.
  static constexpr float kFirstFrameSeconds = 1.0f / 60;
  /// The frame rate aimed at when the game sets none.
  static constexpr int kDefaultFrameRate = 60;

  FramePacer() = default;
  explicit FramePacer(PacerTime time) : time_(time) {}

  /// Seconds since the previous frame began, at most kMaxFrameSeconds; marks this frame's start.
  float BeginFrame();
  /// Sleeps until the next frame is due at `framesPerSecond` (0 or less: kDefaultFrameRate). Frames
  /// fall due one period apart, so intervals stay steady however long each sleep overshoots; after a
  /// frame that overran its period the schedule starts afresh rather than rushing to catch up.
  void WaitForNextFrame(int framesPerSecond);
  /// Forgets the previous frame, as after a pause: the time away is not game time.
  void Restart();

 private:
  PacerTime time_;
  std::optional<Clock::time_point> frameStart_;
  std::optional<Clock::time_point> nextDue_;
};

}  // namespace platform
