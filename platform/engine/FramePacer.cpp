#include "platform/engine/FramePacer.h"

#include <algorithm>
#include <thread>

namespace platform {

void detail::SleepUntil(std::chrono::steady_clock::time_point when) { std::this_thread::sleep_until(when); }

float FramePacer::BeginFrame() {
  const Clock::time_point now = time_.now();
  const float seconds = frameStart_ ? std::chrono::duration<float>(now - *frameStart_).count() : kFirstFrameSeconds;
  frameStart_ = now;
  return std::min(seconds, kMaxFrameSeconds);
}

void FramePacer::WaitForNextFrame(int framesPerSecond) {
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / (framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate)));
  const Clock::time_point now = time_.now();
  const Clock::time_point due = (nextDue_ ? *nextDue_ : frameStart_.value_or(now)) + period;
  if (now >= due) {
    // The frame overran its period: the schedule starts again from now rather than rushing the next
    // frame to catch up, which would make an uneven pair of intervals.
    nextDue_ = now;
    return;
  }
  time_.sleepUntil(due);
  nextDue_ = due;
}

void FramePacer::Restart() {
  frameStart_.reset();
  nextDue_.reset();
}

}  // namespace platform
