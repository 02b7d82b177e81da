#include "gfx/polygon_region.h"

#include <algorithm>
#include <climits>

namespace {

// ⌊a / b⌋ for b > 0, with the remainder it leaves (0 ≤ remainder < b).
std::pair<__int128, __int128> FloorDivide(__int128 a, __int128 b) {
  __int128 quotient = a / b, remainder = a % b;
  if (remainder < 0) {
    quotient -= 1;
    remainder += b;
  }
  return {quotient, remainder};
}

std::int32_t ClampToInt32(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Turns one row's crossings (anything with a boundary pixel and a direction), sorted by
// boundary, into runs: pixels where the running sum of directions is non-zero. Crossings
// on the same boundary may come in any order: they open and close empty runs or join two
// touching ones, so the runs come out the same.
template <typename Crossings>
void RunsOfCrossings(const Crossings& crossings, std::vector<PolygonRegion::Run>& runs) {
  runs.clear();
  int winding = 0;
  std::int64_t openedAt = 0;
  for (const auto& crossing : crossings) {
    const int before = winding;
    winding += crossing.direction;
    if (before == 0 && winding != 0) {
      openedAt = crossing.boundary;
    } else if (before != 0 && winding == 0) {
      const PolygonRegion::Run run{ClampToInt32(openedAt), ClampToInt32(crossing.boundary)};
      if (run.begin >= run.end) continue;
      if (!runs.empty() && runs.back().end >= run.begin) {
        runs.back().end = std::max(runs.back().end, run.end);
      } else {
        runs.push_back(run);
      }
    }
  }
}

}  // namespace

std::int64_t PolygonRegion::Edge::Boundary(std::int64_t y) const {
  const auto [quotient, remainder] = FloorDivide(Numerator(y), __int128(2) * dy);
  return std::int64_t(quotient + (remainder > 0));
}

void PolygonRegion::AddPolygon(std::span<const Point> points) {
  if (points.size() < 3) return;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;  // horizontal edges cross no row centre
    const Point& top = a.y < b.y ? a : b;
    const Point& bottom = a.y < b.y ? b : a;
    const Edge edge{top.x, top.y, std::int64_t(bottom.x) - top.x, std::int64_t(bottom.y) - top.y,
                    a.y < b.y ? +1 : -1};
    // Row y's centre line y + 0.5 lies within [top.y, bottom.y) for rows top.y ... bottom.y − 1:
    // the upper end counts, the lower does not, so a shared vertex is crossed once.
    firstRow = edges.empty() ? top.y : std::min(firstRow, top.y);
    endRow = edges.empty() ? bottom.y : std::max(endRow, bottom.y);
    edges.push_back(edge);
  }
}

void PolygonRegion::Clear() {
  edges.clear();
  firstRow = endRow = 0;
}

bool PolygonRegion::IsEmpty() const { return edges.empty(); }

std::int32_t PolygonRegion::FirstRow() const { return firstRow; }

std::int32_t PolygonRegion::EndRow() const { return endRow; }

bool PolygonRegion::Contains(std::int32_t x, std::int32_t y) const {
  std::vector<Run> runs;
  RunsOfRow(y, runs);
  return std::any_of(runs.begin(), runs.end(),
                     [x](const Run& run) { return run.begin <= x && x < run.end; });
}

void PolygonRegion::RunsOfRow(std::int32_t y, std::vector<Run>& runs) const {
  std::vector<Crossing> crossings;
  for (const Edge& edge : edges) {
    if (edge.y0 <= y && y < edge.y0 + edge.dy) {
      crossings.push_back({edge.Boundary(y), edge.direction});
    }
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& l, const Crossing& r) { return l.boundary < r.boundary; });
  RunsOfCrossings(crossings, runs);
}

PolygonRegion::RowScanner::RowScanner(const PolygonRegion& region, std::int32_t firstRow)
    : region(region), row(firstRow), byFirstRow(region.edges.size()) {
  for (std::uint32_t i = 0; i < byFirstRow.size(); ++i) byFirstRow[i] = i;
  std::sort(byFirstRow.begin(), byFirstRow.end(), [&](std::uint32_t l, std::uint32_t r) {
    return region.edges[l].y0 < region.edges[r].y0;
  });
}

void PolygonRegion::RowScanner::ActiveEdge::StepDown() {
  quotient += wholeStep;
  remainder += remainderStep;
  if (remainder >= twoDy) {
    remainder -= twoDy;
    quotient += 1;
  }
  boundary = quotient + (remainder > 0);
}

// The one division an edge costs: where it crosses its first row, and its step per row.
void PolygonRegion::RowScanner::ActivateEdgesStartingOnRow() {
  const std::vector<Edge>& edges = region.edges;
  while (nextEdge < byFirstRow.size() && edges[byFirstRow[nextEdge]].y0 <= row) {
    const Edge& edge = edges[byFirstRow[nextEdge++]];
    const std::int64_t endRow = edge.y0 + edge.dy;
    if (endRow <= row) continue;
    const std::int64_t twoDy = 2 * edge.dy;
    const auto [quotient, remainder] = FloorDivide(edge.Numerator(row), twoDy);
    const auto [wholeStep, remainderStep] = FloorDivide(2 * edge.dx, twoDy);
    active.push_back({std::int64_t(quotient + (remainder > 0)), edge.direction,
                      std::int64_t(quotient), std::int64_t(remainder), std::int64_t(wholeStep),
                      std::int64_t(remainderStep), twoDy, endRow});
  }
}

// From one row to the next the order of the active edges hardly changes (only where two
// edges cross), so an insertion sort on the cached boundary puts it right in about one
// pass; newly active edges, appended at the end, move to their place.
void PolygonRegion::RowScanner::SortActiveEdges() {
  for (std::size_t i = 1; i < active.size(); ++i) {
    if (active[i - 1].boundary <= active[i].boundary) continue;
    const ActiveEdge moving = active[i];
    std::size_t j = i;
    for (; j > 0 && active[j - 1].boundary > moving.boundary; --j) active[j] = active[j - 1];
    active[j] = moving;
  }
}

// Each edge steps down a row by adding 2dx / 2dy as a whole part and a remainder, exactly.
void PolygonRegion::RowScanner::NextRow(std::vector<Run>& runs) {
  std::erase_if(active, [&](const ActiveEdge& a) { return a.endRow <= row; });
  ActivateEdgesStartingOnRow();
  SortActiveEdges();
  RunsOfCrossings(active, runs);
  for (ActiveEdge& a : active) a.StepDown();
  ++row;
}
