#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "autoplay/YardView.h"
#include "platform/core/Math.h"
#include "platform/input/PointerSource.h"

namespace platform {
class Engine;
}

namespace autoplay {

/// What the bot can set out to do.
enum class TaskKind : uint8_t {
  Idle,          // stand a moment and look again
  CollectIron,   // stand in an iron pick-up until the worker carries what the factories need
  CollectBoxes,  // stand in a factory's pick-up until the board's need of its colour is carried
  Feed,          // stand in a factory's intake until it took the iron planned for it
  Deliver,       // stand in a station until the board has the colour or the worker has none left
  Sell,          // walk into the sell area, where the waiting customer pays
  Upgrade,       // stand in the upgrade area and tap the button of the upgrade chosen
  Unlock,        // stand still in an unlock zone while it takes the money
  FollowArrow,   // walk to where the tutorial's arrow points
  WaitForIron,   // stand in an iron pick-up until the next load comes
  Count
};

/// The name of a task kind for progress lines and the report ("collectIron").
const char* TaskName(TaskKind kind);

/// What the bot has done so far.
struct AutoplayStats {
  std::array<int, static_cast<int>(TaskKind::Count)> tasks{};
  /// Upgrade buttons tapped.
  int taps = 0;
  /// Routes planned on the walking grid.
  int routes = 0;
  /// Times the worker made no headway on a route and the route was planned again.
  int stuck = 0;
  /// Tasks given up: no route, or no headway however often it was planned again.
  int abandoned = 0;
};

/// The self-playing mode: a pointer source that plays the yard as a player would, with joystick drags
/// and taps on the screen. Each frame, before the frame's input is sampled, it reads the scene (where
/// the zones are, what the worker carries, what the stock board still needs, what money buys, where
/// the tutorial's arrow points) and decides what the yard needs next: collect iron, feed a factory,
/// carry boxes to the station the board needs, sell the finished helicopter, pay an unlock, buy an
/// upgrade it can afford. It walks there round walls and machines and stands in the zone as long as a
/// player would. It writes no game state: everything it does reaches the game as pointer events.
///
/// The seed gives the bot its own human touches (how quickly it moves on after a task, which of
/// equally priced upgrades it buys first); the same seed plays the same game. Once the yard has been
/// looked at, a frame allocates nothing.
class Autoplayer final : public platform::PointerSource {
 public:
  Autoplayer(platform::Engine& engine, uint64_t seed);

  void Poll(double now, std::vector<platform::PointerEvent>& out) override;

  const AutoplayStats& Stats() const { return stats_; }
  TaskKind Doing() const { return task_.kind; }
  const YardView& View() const { return view_; }

 private:
  struct Task {
    TaskKind kind = TaskKind::Idle;
    int zone = -1;
    int colour = -1;
    /// Items to take or hand over.
    int amount = 0;
    UpgradeButton::Kind upgrade = UpgradeButton::Kind::Engineer;
    /// Where to stand.
    platform::Vec2 point{0};
    bool active = false;
    bool arrived = false;
    double arrivedAt = 0;
    /// The count the task watches (carried items, the board, money paid in) when the worker arrived,
    /// when it last changed and how it stood then.
    int baseline = 0;
    int lastValue = 0;
    double lastChange = 0;
  };

  // Deciding.
  void PlanNext();
  /// Picks the zone of `kind` for which `useful` gives the most, preferring the arrow's zone, then the
  /// nearest. -1 when none is useful.
  template <class F>
  int BestZone(ZoneKind kind, F useful) const;
  bool ZoneHoldsArrow(int zone) const;
  bool TryPurchase();
  /// Walks to the tutorial's target while the tutorial runs and the worker is not there yet.
  bool FollowArrow();
  void Start(TaskKind kind, int zone, int amount = 0, int colour = -1);
  /// The spot inside zone `zone`, just past its edge on the side of `from`, where the worker stands to
  /// feed it, touching no other zone.
  platform::Vec2 JustInside(int zone, platform::Vec2 from) const;

  // Doing.
  void Execute(std::vector<platform::PointerEvent>& out);
  /// The watched count of the current task.
  int Watched() const;
  bool Finished();
  void Finish(bool reactionPause);
  void Abandon();
  /// Walks towards the task's point; true once there.
  bool WalkTo(std::vector<platform::PointerEvent>& out);
  bool PlanRoute();
  void TapUpgrade(std::vector<platform::PointerEvent>& out);

  // The pointer.
  void Drag(platform::Vec2 direction, std::vector<platform::PointerEvent>& out);
  void Release(std::vector<platform::PointerEvent>& out);
  platform::Vec2 Anchor() const;
  /// Reads the joystick's answer to the last drag, so a partial drag deflects as far as meant.
  void LearnRange();

  double Random01();

  platform::Engine& engine_;
  YardView view_;
  int seenScans_ = 0;
  std::mt19937_64 random_;
  /// Which of equally priced upgrades goes first, drawn from the seed.
  std::array<int, 3> upgradeOrder_{0, 1, 2};
  AutoplayStats stats_;

  double now_ = 0;
  uint64_t frame_ = 0;
  Task task_;
  double nextPlanAt_ = 0;
  /// A zone given up on is left alone until then.
  std::vector<double> shunnedUntil_;

  // Walking.
  std::vector<platform::Vec2> route_;
  std::size_t waypoint_ = 0;
  platform::Vec2 routeGoal_{0};
  bool hasRoute_ = false;
  double headwayCheckAt_ = 0;
  platform::Vec2 headwayFrom_{0};
  int stuckOnTask_ = 0;

  // Pointer state as the game will see it.
  bool pressed_ = false;
  uint64_t pressedFrame_ = 0;
  platform::Vec2 pointer_{0};
  /// Tap in progress: the frame it went down, 0 for none, and the level it should raise.
  uint64_t tapFrame_ = 0;
  int tapLevel_ = 0;
  /// The upgrade panel's button, measured twice alike before it is tapped.
  float lastButtonWidth_ = -1;
  /// Pixels of drag for a full deflection, as the joystick's value shows it; and the drag of the last
  /// frame, against which the value is read.
  float range_ = 50;
  float lastDrag_ = 0;
};

}  // namespace autoplay
