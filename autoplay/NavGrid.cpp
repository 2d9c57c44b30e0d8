/*
 * Lays ground out as square cells, addressed by one index (row * width + column), and finds
 * walking routes over them. Reset sizes the arrays and wipes all marks, so it has to run before
 * obstacles, floors and zones are laid on. A search snaps both ends to cells it may enter, runs
 * A*, follows the parent links back from the goal and thins that chain into waypoints. Successive
 * searches reuse the same arrays and tell their entries apart by a stamp, so one grid runs one
 * search at a time.
 */
#include "autoplay/NavGrid.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

using platform::Vec2;

namespace {

// Three straight penalty cells cost 18 instead of 3, so a detour of up to 15 extra plain cells is
// preferred. Keep the factor at 1 or more: the A* estimate counts 1 per cell and would otherwise
// overshoot the true cost.
constexpr float kPenaltyFactor = 6.0f;
constexpr float kDiagonal = 1.41421356f;

/// The point in the footprint's own frame.
Vec2 ToLocal(const Footprint& f, Vec2 p) {
  const Vec2 d = p - f.centre;
  return {glm::dot(d, f.axisX), glm::dot(d, f.axisZ)};
}

}  // namespace

bool Footprint::Contains(Vec2 point, float margin) const {
  const Vec2 local = ToLocal(*this, point);
  // With halfSize (1, 1) and margin 0.5, local (1.3, 1.3) gives 0.09 + 0.09 = 0.18, under 0.25,
  // and is in; (1.4, 1.4) gives 0.32 and is out.
  const float dx = std::max(std::abs(local.x) - halfSize.x, 0.0f);
  const float dy = std::max(std::abs(local.y) - halfSize.y, 0.0f);
  // Rounded corners: the footprint grown by a disc of radius `margin`.
  return dx * dx + dy * dy <= margin * margin;
}

void NavGrid::Reset(Vec2 min, Vec2 max, float cellSize) {
  cell_ = cellSize;
  min_ = min;
  // Rounds up so the far edge stays covered: 10.1 units at 0.25 make 41 cells. An empty rectangle
  // still gets one.
  width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cellSize)));
  height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cellSize)));
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  cells_.assign(n, Cell{});
  cost_.assign(n, 0);
  parent_.assign(n, -1);
  // Stamp 0 means never reached, because FindRoute raises stamp_ before using it.
  visited_.assign(n, 0);
  closed_.assign(n, 0);
  open_.clear();
  open_.reserve(n);
  chain_.clear();
  chain_.reserve(n);
  stamp_ = 0;
}

Vec2 NavGrid::CentreOf(int index) const {
  return {min_.x + (static_cast<float>(index % width_) + 0.5f) * cell_,
          min_.y + (static_cast<float>(index / width_) + 0.5f) * cell_};
}

int NavGrid::IndexOf(Vec2 p) const {
  // Points off the grid fall to the nearest border cell. The clamp needs at least one cell, hence
  // the cells_.empty() checks in the public queries.
  const int x = std::clamp(static_cast<int>(std::floor((p.x - min_.x) / cell_)), 0, width_ - 1);
  const int y = std::clamp(static_cast<int>(std::floor((p.y - min_.y) / cell_)), 0, height_ - 1);
  return y * width_ + x;
}

template <class F>
void NavGrid::ForCellsNear(const Footprint& f, float margin, F visit) {
  // Only the cells within the footprint's bounding circle need a closer look.
  const float reach = glm::length(f.halfSize) + margin;
  // Clamping means a footprint beyond the grid still visits border cells; the Contains test on
  // their centres turns them away.
  const int x0 = IndexOf(f.centre - Vec2(reach)) % width_, y0 = IndexOf(f.centre - Vec2(reach)) / width_;
  const int x1 = IndexOf(f.centre + Vec2(reach)) % width_, y1 = IndexOf(f.centre + Vec2(reach)) / width_;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int i = y * width_ + x;
      if (f.Contains(CentreOf(i), margin)) visit(cells_[i]);
    }
}

void NavGrid::Block(const Footprint& obstacle, float radius) {
  ForCellsNear(obstacle, radius, [](Cell& c) { c.blocked = true; });
}

void NavGrid::MarkZone(const Footprint& zone, int id, ZoneRule rule, float reach) {
  ForCellsNear(zone, reach, [&](Cell& c) {
    // Where zones overlap, the one marked last holds the cell.
    c.zone = static_cast<uint16_t>(id);
    c.rule = static_cast<uint8_t>(rule);
  });
}

// An empty list blocks the whole grid. Cells are never unblocked here, so the order relative to
// Block does not matter.
void NavGrid::KeepTo(const std::vector<Footprint>& floors) {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const Vec2 c = CentreOf(static_cast<int>(i));
    bool onFloor = false;
    for (const Footprint& f : floors) onFloor = onFloor || f.Contains(c);
    if (!onFloor) cells_[i].blocked = true;
  }
}

Vec2 NavGrid::NearestPlainFloor(Vec2 point) const {
  if (cells_.empty()) return point;
  const int start = IndexOf(point);
  const int cx = start % width_, cy = start / width_;
  // Searches square rings outwards; the first ring with a candidate decides. No cell lies more
  // than max(width, height) - 1 rings away, so the loop covers the grid.
  for (int r = 0; r < std::max(width_, height_); ++r) {
    int best = -1;
    float bestDistance = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
        const Cell& c = cells_[y * width_ + x];
        if (c.blocked || c.zone != 0) continue;
        const float d = glm::distance(CentreOf(y * width_ + x), point);
        if (best < 0 || d < bestDistance) {
          best = y * width_ + x;
          bestDistance = d;
        }
      }
    if (best >= 0) return r == 0 ? point : CentreOf(best);
  }
  return point;
}

bool NavGrid::Blocked(Vec2 point) const { return cells_.empty() || cells_[IndexOf(point)].blocked; }

float NavGrid::StepFactor(const Cell& cell, int goalZone) const {
  if (cell.blocked) return -1;
  // The goal zone is tested before the rule, so even an Avoid zone can be entered when it is the
  // destination.
  if (cell.zone == 0 || cell.zone == goalZone) return 1;
  switch (static_cast<ZoneRule>(cell.rule)) {
    case ZoneRule::Free: return 1;
    case ZoneRule::Penalty: return kPenaltyFactor;
    case ZoneRule::Avoid: return -1;
  }
  return 1;
}

int NavGrid::NearestOpen(int index, int goalZone) const {
  if (StepFactor(cells_[index], goalZone) > 0) return index;
  const int cx = index % width_, cy = index / width_;
  for (int r = 1; r < std::max(width_, height_); ++r) {
    int best = -1;
    float bestDistance = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != r) continue;
        const int i = y * width_ + x;
        if (StepFactor(cells_[i], goalZone) <= 0) continue;
        const float d = static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy));
        if (best < 0 || d < bestDistance) {
          best = i;
          bestDistance = d;
        }
      }
    if (best >= 0) return best;
  }
  return -1;
}

bool NavGrid::ClearLine(int a, int b, int goalZone) const {
  // Samples the segment at a quarter cell, so no cell it crosses is skipped by more than a corner.
  const Vec2 pa = CentreOf(a), pb = CentreOf(b);
  const float length = glm::distance(pa, pb);
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ * 0.25f))));
  // Starts at 1, so the cell of `a` itself is not tested and a line may lead out of a zone.
  for (int i = 1; i <= steps; ++i) {
    const Vec2 p = pa + (pb - pa) * (static_cast<float>(i) / static_cast<float>(steps));
    const Cell& c = cells_[IndexOf(p)];
    if (c.blocked) return false;
    // Penalty zones stop the line too; otherwise straightening could pull a route back across a
    // zone the search went round.
    if (c.zone != 0 && c.zone != goalZone && static_cast<ZoneRule>(c.rule) != ZoneRule::Free) return false;
  }
  return true;
}

bool NavGrid::FindRoute(Vec2 from, Vec2 to, int goalZone, std::vector<Vec2>& waypoints) {
  waypoints.clear();
  if (cells_.empty()) return false;
  const int start = NearestOpen(IndexOf(from), goalZone);
  const int goal = NearestOpen(IndexOf(to), goalZone);
  if (start < 0 || goal < 0) return false;
  if (++stamp_ == 0) {  // the stamps wrapped: forget every old search
    std::fill(visited_.begin(), visited_.end(), 0);
    std::fill(closed_.begin(), closed_.end(), 0);
    stamp_ = 1;
  }
  const Vec2 goalCentre = CentreOf(goal);
  auto estimate = [&](int i) {
    const Vec2 d = glm::abs(CentreOf(i) - goalCentre) / cell_;
    // Diagonal steps cover the shorter side, straight ones the rest: 5 by 2 cells gives 5 + 0.414
    // * 2 = 5.83.
    return std::max(d.x, d.y) + (kDiagonal - 1) * std::min(d.x, d.y);
  };
  auto later = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
  open_.clear();
  cost_[start] = 0;
  parent_[start] = -1;
  visited_[start] = stamp_;
  open_.push_back({estimate(start), start});
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const int current = open_.back().second;
    open_.pop_back();
    // A cell is pushed again whenever a cheaper way to it turns up; its outdated entries surface
    // later and are dropped here.
    if (closed_[current] == stamp_) continue;
    closed_[current] = stamp_;
    if (current == goal) {
      found = true;
      break;
    }
    const int cx = current % width_, cy = current / width_;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
        const int next = y * width_ + x;
        const float factor = StepFactor(cells_[next], goalZone);
        if (factor <= 0 || closed_[next] == stamp_) continue;
        // No corner cutting: a diagonal step needs both straight neighbours open.
        if (dx != 0 && dy != 0 &&
            (StepFactor(cells_[cy * width_ + x], goalZone) <= 0 || StepFactor(cells_[y * width_ + cx], goalZone) <= 0))
          continue;
        const float g = cost_[current] + factor * (dx != 0 && dy != 0 ? kDiagonal : 1.0f);
        // cost_ may hold values of earlier searches, so it counts only under the current stamp.
        if (visited_[next] == stamp_ && g >= cost_[next]) continue;
        visited_[next] = stamp_;
        cost_[next] = g;
        parent_[next] = current;
        open_.push_back({g + estimate(next), next});
        std::push_heap(open_.begin(), open_.end(), later);
      }
  }
  if (!found) return false;

  chain_.clear();
  for (int i = goal; i >= 0; i = parent_[i]) chain_.push_back(i);
  std::reverse(chain_.begin(), chain_.end());
  // Straightens the chain: from each kept cell, on along the chain as far as a clear line reaches.
  const Vec2 end = goal == IndexOf(to) ? to : goalCentre;
  std::size_t at = 0;
  while (at + 1 < chain_.size()) {
    // The next cell is taken without a line test, so the loop advances even where ClearLine
    // refuses, as inside a penalty zone.
    std::size_t next = at + 1;
    while (next + 1 < chain_.size() && ClearLine(chain_[at], chain_[next + 1], goalZone)) ++next;
    waypoints.push_back(next + 1 == chain_.size() ? end : CentreOf(chain_[next]));
    at = next;
  }
  // Start and goal share a cell, so the chain has one entry and the loop above added nothing.
  if (waypoints.empty()) waypoints.push_back(end);
  return true;
}

}  // namespace autoplay
