/*
 * Turns script text into a time-ordered list of pointer events and replays that list against a
 * clock. Load passes a file's text to Parse, which gives up on the whole script at the first bad
 * line. Poll relies on the order Parse enforces, since it stops at the first event not yet due.
 */
#include "platform/input/PointerScript.h"

#include <cmath>
#include <sstream>

#include "platform/core/ParseNumber.h"
#include "platform/data/DataError.h"
#include "platform/persistence/Files.h"

namespace platform {

namespace {
// Frame times are sums of floats: an event exactly on a frame boundary must not slip a frame.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

std::vector<TimedPointerEvent> PointerScript::Parse(const std::string& text, const std::string& file) {
  std::vector<TimedPointerEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double lastTime = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in an error matches the script as written.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;  // blank or comment-only
    auto fail = [&](const std::string& what) -> void { throw DataError(file, "line " + std::to_string(number), what); };

    TimedPointerEvent e;
    if (!ParseNumber(first, e.time)) fail("expected a time in seconds, not \"" + first + "\"");
    // NaN compares false with everything, so it would slip past both this sign check and the order
    // check below.
    if (!std::isfinite(e.time) || e.time < 0) fail("the time must be a number of seconds, 0 or more");
    // Equal times pass: a down and an up both at 0.5 keep their script order.
    if (e.time < lastTime) fail("times must not decrease");
    lastTime = e.time;

    std::string kind;
    if (!(words >> kind)) fail("expected down, move or up after the time");
    if (kind == "down") e.event.kind = PointerEvent::Kind::Down;
    else if (kind == "move") e.event.kind = PointerEvent::Kind::Move;
    else if (kind == "up") e.event.kind = PointerEvent::Kind::Up;
    else fail("unknown event \"" + kind + "\": expected down, move or up");

    std::string x, y;
    if (!(words >> x >> y) || !ParseNumber(x, e.event.position.x) || !ParseNumber(y, e.event.position.y) ||
        !std::isfinite(e.event.position.x) || !std::isfinite(e.event.position.y))
      fail("expected the pointer position: x y in pixels");
    std::string extra;
    if (words >> extra) fail("unexpected \"" + extra + "\" after the position");
    events.push_back(e);
  }
  return events;
}

std::vector<TimedPointerEvent> PointerScript::Load(const std::filesystem::path& path) {
  std::string why;
  auto text = Files::ReadAllText(path, &why);
  if (!text) throw DataError::AboutFile(path.string(), "cannot read the pointer script (" + why + ")");
  return Parse(*text, path.string());
}

// Advancing next_ with each event keeps any from being delivered twice. With now at 0.5, an event
// at 0.5000005 is already due, while one at 0.51 waits.
void ScriptedPointerSource::Poll(double now, std::vector<PointerEvent>& out) {
  while (next_ < events_.size() && events_[next_].time <= now + kTimeTolerance) out.push_back(events_[next_++].event);
}

}  // namespace platform
