// A clip region made of one or more closed polygons, filled by the winding rule: a pixel
// belongs to the region when its centre (x + 0.5, y + 0.5) lies inside with a non-zero
// winding number. The star, wedge and other shaped transitions copy through such regions.
// Computed exactly in integers: a centre lying on an edge belongs to the pixels right of
// the edge, the same on every row, whichever way the region is walked.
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

  // The rows [FirstRow, EndRow) that can hold pixels of the region.
  std::int32_t FirstRow() const;
  std::int32_t EndRow() const;

  // Walks the rows of a region downwards, keeping only the edges that cross the current
  // row and stepping each from row to row without division: much cheaper than RunsOfRow
  // for every row of a region of many polygons.
  class RowScanner {
   public:
    RowScanner(const PolygonRegion& region, std::int32_t firstRow);
    // The runs of the current row; the scanner then moves to the next row.
    void NextRow(std::vector<Run>& runs);

   private:
    // An edge crossing the current row, carrying what the row needs so that no look-up
    // into the region's edges is made per row. Its first pixel right of the crossing is
    // quotient + (remainder > 0), kept as the exact fraction (quotient + remainder / 2dy)
    // and cached in boundary, the key the active edges are kept sorted by.
    struct ActiveEdge {
      std::int64_t boundary;
      int direction;
      std::int64_t quotient, remainder;
      std::int64_t wholeStep, remainderStep, twoDy;  // one row down: ⌊2dx / 2dy⌋ and the rest
      std::int64_t endRow;                           // the first row it no longer crosses
      void StepDown();
    };
    void ActivateEdgesStartingOnRow();
    void SortActiveEdges();
    const PolygonRegion& region;
    std::int32_t row;
    std::vector<std::uint32_t> byFirstRow;  // edge indices in the order they become active
    std::size_t nextEdge = 0;               // first of byFirstRow not yet active
    std::vector<ActiveEdge> active;
  };

 private:
  // A non-horizontal edge from (x0, y0) going dy > 0 rows down and dx across. It crosses
  // the centre lines of rows [y0, y0 + dy).
  struct Edge {
    std::int64_t x0, y0, dx, dy;
    int direction;  // +1 drawn downward, -1 upward
    // The first pixel of row y whose centre lies at or right of the edge:
    // ⌈((2 x0 − 1) dy + dx (2 (y − y0) + 1)) / 2dy⌉.
    __int128 Numerator(std::int64_t y) const {
      return __int128(2 * x0 - 1) * dy + __int128(dx) * (2 * (y - y0) + 1);
    }
    std::int64_t Boundary(std::int64_t y) const;
  };
  std::vector<Edge> edges;
  std::int32_t firstRow = 0, endRow = 0;  // the rows any edge spans

  // One edge's crossing of a row: its boundary pixel and direction.
  struct Crossing {
    std::int64_t boundary;
    int direction;
  };
};
