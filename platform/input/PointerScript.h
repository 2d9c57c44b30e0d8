#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/PointerSource.h"

namespace platform {

/// A pointer event at a time in a script, in seconds since the script started.
struct TimedPointerEvent {
  double time = 0;
  PointerEvent event;
};

/// The pointer script format (docs/pointer-script.md): one event a line, `TIME down|move|up X Y`,
/// `#` starts a comment. Times must not decrease.
class PointerScript {
 public:
  /// Parses script text; a malformed line throws DataError naming `file` and the line.
  static std::vector<TimedPointerEvent> Parse(const std::string& text, const std::string& file);
  /// Reads and parses a script file; throws DataError when it cannot be read or is malformed.
  static std::vector<TimedPointerEvent> Load(const std::filesystem::path& path);
};

/// Replays a pointer script: an event at time t is delivered in the first frame whose input sample
/// comes at or after t seconds since the source was installed.
class ScriptedPointerSource final : public PointerSource {
 public:
  explicit ScriptedPointerSource(std::vector<TimedPointerEvent> events) : events_(std::move(events)) {}
  static std::unique_ptr<ScriptedPointerSource> FromFile(const std::filesystem::path& path) {
    return std::make_unique<ScriptedPointerSource>(PointerScript::Load(path));
  }

  void Poll(double now, std::vector<PointerEvent>& out) override;
  bool AtEnd() const override { return next_ >= events_.size(); }

 private:
  std::vector<TimedPointerEvent> events_;
  std::size_t next_ = 0;
};

}  // namespace platform
