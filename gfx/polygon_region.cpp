#include "gfx/polygon_region.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The first pixel index whose centre (i + 0.5) is at or beyond coordinate c.
std::int32_t FirstCentreAtOrAfter(double c) {
  const double index = std::ceil(c - 0.5);
  return std::int32_t(std::clamp(index, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

void PolygonRegion::AddPolygon(std::span<const Point> points) {
  if (points.size() < 3) return;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;  // horizontal edges cross no row centre
    Edge edge{};
    if (a.y < b.y) {
      edge = {double(a.x), double(a.y), double(b.x), double(b.y), +1, 0, 0};
    } else {
      edge = {double(b.x), double(b.y), double(a.x), double(a.y), -1, 0, 0};
    }
    // A row belongs to the edge when its centre lies in [y0, y1): the upper end counts,
    // the lower does not, so a vertex shared by two edges is crossed once.
    edge.firstRow = FirstCentreAtOrAfter(edge.y0);
    edge.endRow = FirstCentreAtOrAfter(edge.y1);
    if (edge.firstRow >= edge.endRow) continue;
    edges.insert(
        std::upper_bound(edges.begin(), edges.end(), edge,
                         [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; }),
        edge);
  }
}

void PolygonRegion::Clear() {
  edges.clear();
}

bool PolygonRegion::IsEmpty() const {
  return edges.empty();
}

std::int32_t PolygonRegion::FirstRow() const {
  return edges.empty() ? 0 : edges.front().firstRow;
}

std::int32_t PolygonRegion::EndRow() const {
  std::int32_t end = 0;
  for (const Edge& edge : edges) end = std::max(end, edge.endRow);
  return edges.empty() ? 0 : end;
}

bool PolygonRegion::Contains(std::int32_t x, std::int32_t y) const {
  std::vector<Run> runs;
  RunsOfRow(y, runs);
  return std::any_of(runs.begin(), runs.end(),
                     [x](const Run& run) { return run.begin <= x && x < run.end; });
}

void PolygonRegion::RunsOfRow(std::int32_t y, std::vector<Run>& runs) const {
  std::vector<std::pair<double, int>> crossings;
  const double centre = y + 0.5;
  for (const Edge& edge : edges) {
    if (edge.firstRow > y) break;
    if (y < edge.endRow) crossings.emplace_back(edge.XAt(centre), edge.direction);
  }
  RunsOfCrossings(crossings, runs);
}

// Walks the crossings of one row from left to right, summing their directions: where the
// sum is non-zero the row is inside. A pixel is inside when its centre is: a crossing at
// x opens (or closes) the region from the first pixel whose centre is at or after x.
void PolygonRegion::RunsOfCrossings(std::vector<std::pair<double, int>>& crossings,
                                    std::vector<Run>& runs) {
  runs.clear();
  std::sort(crossings.begin(), crossings.end());
  int winding = 0;
  double openedAt = 0;
  for (const auto& [x, direction] : crossings) {
    const int before = winding;
    winding += direction;
    if (before == 0 && winding != 0) {
      openedAt = x;
    } else if (before != 0 && winding == 0) {
      const Run run{FirstCentreAtOrAfter(openedAt), FirstCentreAtOrAfter(x)};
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
    : region(region), row(firstRow) {}

void PolygonRegion::RowScanner::NextRow(std::vector<Run>& runs) {
  const std::vector<Edge>& edges = region.edges;
  while (nextEdge < edges.size() && edges[nextEdge].firstRow <= row) active.push_back(nextEdge++);
  std::erase_if(active, [&](std::size_t i) { return edges[i].endRow <= row; });
  crossings.clear();
  const double centre = row + 0.5;
  for (std::size_t i : active) {
    crossings.emplace_back(edges[i].XAt(centre), edges[i].direction);
  }
  RunsOfCrossings(crossings, runs);
  ++row;
}
