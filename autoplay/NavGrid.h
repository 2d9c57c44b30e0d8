#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace autoplay {

/// A footprint on the ground: a box around `centre` reaching `halfSize` along its own two axes (unit
/// vectors). Ground points are (world x, world z).
struct Footprint {
  platform::Vec2 centre{0};
  platform::Vec2 halfSize{0};
  platform::Vec2 axisX{1, 0};
  platform::Vec2 axisZ{0, 1};
  /// Inside, or within `margin` of it.
  bool Contains(platform::Vec2 point, float margin = 0) const;
};

/// The yard's floor as a grid of square cells for a walker of some radius: cells a solid obstacle
/// covers (grown by the radius) are blocked, and the zones lie on it by number, so a route can stay
/// out of zones it does not mean to enter. Finds routes with A* over the eight neighbours and
/// straightens them into few waypoints. Built when a level opens; routes allocate nothing once the
/// grid is built (the waypoint list keeps its capacity).
class NavGrid {
 public:
  /// How a route treats a zone that is not its goal.
  enum class ZoneRule : uint8_t { Free, Penalty, Avoid };

  /// Clears the grid to walkable floor over the rectangle [min, max] (ground points), cells of
  /// `cellSize` world units.
  void Reset(platform::Vec2 min, platform::Vec2 max, float cellSize);
  /// Blocks every cell whose centre lies within `radius` of the footprint.
  void Block(const Footprint& obstacle, float radius);
  /// Marks cells whose centre lies within `reach` of the footprint as zone `id` (1 and up), with its
  /// rule: a walker of radius `reach` standing there touches the zone.
  void MarkZone(const Footprint& zone, int id, ZoneRule rule, float reach);
  /// Cells outside every one of `floors` (grown by nothing) are blocked: the walker stays on the ground.
  void KeepTo(const std::vector<Footprint>& floors);

  /// A route from `from` to `to`, as waypoints after `from` (the last is `to`, or the nearest walkable
  /// point to it). Zone `goalZone` (0 for none) is free to enter; zones that Avoid are kept out of
  /// otherwise, and Penalty zones cost more to cross. False when no route exists.
  bool FindRoute(platform::Vec2 from, platform::Vec2 to, int goalZone, std::vector<platform::Vec2>& waypoints);

  /// The centre of the walkable cell outside every zone nearest to `point`; `point` itself when there
  /// is none.
  platform::Vec2 NearestPlainFloor(platform::Vec2 point) const;
  bool Blocked(platform::Vec2 point) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Cell {
    bool blocked = false;
    uint8_t rule = 0;  // ZoneRule of the zone below
    uint16_t zone = 0;
  };
  int IndexOf(platform::Vec2 point) const;
  template <class F>
  void ForCellsNear(const Footprint& footprint, float margin, F visit);
  platform::Vec2 CentreOf(int index) const;
  /// Cost factor of stepping into the cell, or a negative number where the route may not go.
  float StepFactor(const Cell& cell, int goalZone) const;
  /// The free cell nearest to `index` (itself when free), or -1.
  int NearestOpen(int index, int goalZone) const;
  /// The segment from cell a to cell b crosses only cells of the plain floor or the goal zone.
  bool ClearLine(int a, int b, int goalZone) const;

  platform::Vec2 min_{0};
  float cell_ = 0.25f;
  int width_ = 0, height_ = 0;
  std::vector<Cell> cells_;
  // A* working state, kept between searches.
  std::vector<float> cost_;
  std::vector<int> parent_;
  std::vector<uint32_t> visited_;  // search stamp that reached the cell
  std::vector<uint32_t> closed_;
  std::vector<std::pair<float, int>> open_;  // binary heap on estimated total cost
  std::vector<int> chain_;
  uint32_t stamp_ = 0;
};

}  // namespace autoplay
