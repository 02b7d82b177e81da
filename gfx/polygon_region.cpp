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

bool PolygonRegion::IsEmpty() const {
  return edges.empty();
}

std::int32_t PolygonRegion::FirstRow() const {
  return firstRow;
}

std::int32_t PolygonRegion::EndRow() const {
  return endRow;
}

bool PolygonRegion::Contains(std::int32_t x, std::int32_t y) const {
  std::vector<Run> runs;
  RunsOfRow(y, runs);
  return std::any_of(runs.begin(), runs.end(),
                     [x](const Run& run) { return run.begin <= x && x < run.end; });
}

void PolygonRegion::RunsOfRow(std::int32_t y, std::vector<Run>& runs) const {
  std::vector<std::pair<std::int64_t, int>> crossings;
  for (const Edge& edge : edges) {
    if (edge.y0 <= y && y < edge.y0 + edge.dy) {
      crossings.emplace_back(edge.Boundary(y), edge.direction);
    }
  }
  std::sort(crossings.begin(), crossings.end());
  RunsOfCrossings(crossings, runs);
}

void PolygonRegion::RunsOfCrossings(const std::vector<std::pair<std::int64_t, int>>& crossings,
                                    std::vector<Run>& runs) {
  runs.clear();
  int winding = 0;
  std::int64_t openedAt = 0;
  for (const auto& [boundary, direction] : crossings) {
    const int before = winding;
    winding += direction;
    if (before == 0 && winding != 0) {
      openedAt = boundary;
    } else if (before != 0 && winding == 0) {
      const Run run{ClampToInt32(openedAt), ClampToInt32(boundary)};
      if (run.begin >= run.end) continue;
      if (!runs.empty() && runs.back().end >= run.begin) {
        runs.back().end = std::max(runs.back().end, run.end);
      } else {
        runs.push_back(run);
      }
    }
  }
}

PolygonRegion::RowScanner::RowScanner(const PolygonRegion& region, std::int32_t firstRow)
    : region(region), row(firstRow), byFirstRow(region.edges.size()) {
  for (std::uint32_t i = 0; i < byFirstRow.size(); ++i) byFirstRow[i] = i;
  std::sort(byFirstRow.begin(), byFirstRow.end(), [&](std::uint32_t l, std::uint32_t r) {
    return region.edges[l].y0 < region.edges[r].y0;
  });
}

// The active edges stay ordered by their boundary pixel: from one row to the next that
// order hardly changes, so an insertion sort puts it right in about one pass. Each edge
// steps down a row by adding 2dx / 2dy as a whole part and a remainder, exactly.
void PolygonRegion::RowScanner::NextRow(std::vector<Run>& runs) {
  const std::vector<Edge>& edges = region.edges;
  std::erase_if(active,
                [&](const ActiveEdge& a) { return edges[a.edge].y0 + edges[a.edge].dy <= row; });
  while (nextEdge < byFirstRow.size() && edges[byFirstRow[nextEdge]].y0 <= row) {
    const std::uint32_t index = byFirstRow[nextEdge++];
    const Edge& edge = edges[index];
    if (edge.y0 + edge.dy <= row) continue;
    const std::int64_t twoDy = 2 * edge.dy;
    const auto [quotient, remainder] = FloorDivide(edge.Numerator(row), twoDy);
    const auto [wholeStep, remainderStep] = FloorDivide(2 * edge.dx, twoDy);
    active.push_back({std::int64_t(quotient), std::int64_t(remainder), std::int64_t(wholeStep),
                      std::int64_t(remainderStep), twoDy, index});
  }
  for (std::size_t i = 1; i < active.size(); ++i) {
    const ActiveEdge moving = active[i];
    std::size_t j = i;
    for (; j > 0 && active[j - 1].Boundary() > moving.Boundary(); --j) active[j] = active[j - 1];
    active[j] = moving;
  }
  crossings.clear();
  for (ActiveEdge& a : active) {
    crossings.emplace_back(a.Boundary(), edges[a.edge].direction);
    a.quotient += a.wholeStep;
    a.remainder += a.remainderStep;
    if (a.remainder >= a.twoDy) {
      a.remainder -= a.twoDy;
      a.quotient += 1;
    }
  }
  RunsOfCrossings(crossings, runs);
  ++row;
}
