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
  // nothing. The winding numbers of all polygons add up.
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

  // The rows [firstRow, endRow) that can hold pixels of the region.
  std::int32_t FirstRow() const;
  std::int32_t EndRow() const;

  // Walks the rows of a region downwards, keeping only the edges that cross the current
  // row: much cheaper than RunsOfRow for every row of a region of many polygons.
  class RowScanner {
   public:
    RowScanner(const PolygonRegion& region, std::int32_t firstRow);
    // The runs of the current row; the scanner then moves to the next row.
    void NextRow(std::vector<Run>& runs);

   private:
    const PolygonRegion& region;
    std::int32_t row;
    std::size_t nextEdge = 0;  // first edge (by first row) not yet active
    std::vector<std::size_t> active;
    std::vector<std::pair<double, int>> crossings;
  };

 private:
  // A non-horizontal edge, with the pixel rows whose centres it spans: [firstRow, endRow).
  struct Edge {
    double x0, y0, x1, y1;
    int direction;  // +1 downward, -1 upward
    std::int32_t firstRow, endRow;
    double XAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
  };
  // Sorted by firstRow, so that a scan picks them up in order.
  std::vector<Edge> edges;

  static void RunsOfCrossings(std::vector<std::pair<double, int>>& crossings,
                              std::vector<Run>& runs);
};
