// A clip region made of one or more closed polygons, filled by the winding rule: a pixel
// belongs to the region when its centre (x + 0.5, y + 0.5) lies inside with a non-zero
// winding number. The star, wedge and other shaped transitions copy through such regions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

class PolygonRegion {
 public:
  // Adds a closed polygon (the last point joins the first). Fewer than three points add
  // nothing.
  void AddPolygon(std::span<const Point> points);
  void Clear();
  bool IsEmpty() const;
  // Whether pixel (x, y) belongs to the region.
  bool Contains(std::int32_t x, std::int32_t y) const;

  // The runs [begin, end) of pixels of row y that belong to the region, in increasing
  // order; what Surface's region copy and fill walk through.
  struct Run {
    std::int32_t begin;
    std::int32_t end;
  };
  void RunsOfRow(std::int32_t y, std::vector<Run>& runs) const;

 private:
  struct Edge {
    double x0, y0, x1, y1;
    int direction;  // +1 downward, -1 upward
  };
  std::vector<Edge> edges;
};
