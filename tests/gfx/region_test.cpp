// Polygon regions under the winding rule, sampled at pixel centres, and drawing through
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "gfx/polygon_region.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::At;

// Five points visiting a regular pentagon's corners in the order 0°, 144°, 288°, 72°,
// 216° clockwise from the top: a self-crossing star.
std::vector<Point> StarPoints(std::int32_t x, std::int32_t y, std::int32_t radius) {
  std::vector<Point> points;
  for (int i = 0; i < 5; ++i) {
    const double angle = i * std::numbers::pi * 0.8;
    points.push_back(
        {x + std::int32_t(radius * std::sin(angle)), y - std::int32_t(radius * std::cos(angle))});
  }
  return points;
}

// The winding number of a point around the polygons, counted independently of the
// region code: signed crossings of a ray to the right.
int WindingAt(const std::vector<std::vector<Point>>& polygons, double px, double py) {
  int winding = 0;
  for (const std::vector<Point>& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      if ((a.y <= py) != (b.y <= py)) {
        const double x = a.x + (b.x - a.x) * (py - a.y) / double(b.y - a.y);
        if (x > px) winding += b.y > a.y ? 1 : -1;
      }
    }
  }
  return winding;
}

// A point at distance d from (x, y) in the direction of angle a (clockwise from the top).
std::pair<std::int32_t, std::int32_t> Towards(std::int32_t x, std::int32_t y, double degrees,
                                              double d) {
  const double a = degrees * std::numbers::pi / 180;
  return {std::int32_t(std::lround(x + d * std::sin(a))),
          std::int32_t(std::lround(y - d * std::cos(a)))};
}

TEST(PolygonRegion, StarIsSolidWithFivePoints) {
  PolygonRegion region;
  region.AddPolygon(StarPoints(100, 100, 80));
  // The centre pentagon has winding number 2: solid under the winding rule.
  EXPECT_TRUE(region.Contains(100, 100));
  for (int tip = 0; tip < 5; ++tip) {
    const double angle = tip * 72.0;
    const auto [tx, ty] = Towards(100, 100, angle, 70);  // inside each point
    EXPECT_TRUE(region.Contains(tx, ty)) << "point at " << angle;
    const auto [mx, my] = Towards(100, 100, angle, 25);  // inner pentagon
    EXPECT_TRUE(region.Contains(mx, my)) << "inner at " << angle;
    const auto [nx, ny] = Towards(100, 100, angle + 36, 50);  // the notch between points
    EXPECT_FALSE(region.Contains(nx, ny)) << "notch at " << angle + 36;
    const auto [ox, oy] = Towards(100, 100, angle, 85);  // past the tip
    EXPECT_FALSE(region.Contains(ox, oy)) << "past " << angle;
  }
}

TEST(PolygonRegion, PixelIsInsideWhenItsCentreIs) {
  PolygonRegion square;
  square.AddPolygon(std::vector<Point>{{2, 3}, {6, 3}, {6, 7}, {2, 7}});
  PolygonRegion triangle;
  triangle.AddPolygon(std::vector<Point>{{0, 0}, {10, 0}, {0, 10}});
  int triangleCount = 0;
  for (std::int32_t y = -1; y < 12; ++y) {
    for (std::int32_t x = -1; x < 12; ++x) {
      EXPECT_EQ(square.Contains(x, y), x >= 2 && x < 6 && y >= 3 && y < 7) << x << "," << y;
      // Centres strictly inside x + y < 9; centres on the long edge (x + y = 9) lie on
      // its right side and are outside.
      EXPECT_EQ(triangle.Contains(x, y), x >= 0 && y >= 0 && x + y < 9) << x << "," << y;
      triangleCount += triangle.Contains(x, y);
    }
  }
  EXPECT_EQ(triangleCount, 45);
}

TEST(PolygonRegion, ClockWedgeOfTheFirstStep) {
  // 640 × 480: centre (320, 240), r = trunc(√(320² + 240²) × 1.1) = 440.
  const std::int32_t cx = 320, cy = 240, r = 440;
  const double a2 = std::numbers::pi * 0.125;
  PolygonRegion wedge;
  wedge.AddPolygon(std::vector<Point>{
      {cx, cy},
      {cx, cy - r},
      {cx + std::int32_t(r * std::sin(a2)), cy - std::int32_t(r * std::cos(a2))}});
  for (double degrees : {2.0, 11.25, 20.0}) {
    const auto [x, y] = Towards(cx, cy, degrees, 150);
    EXPECT_TRUE(wedge.Contains(x, y)) << degrees;
  }
  for (double degrees : {-5.0, 25.0, 90.0, 180.0}) {
    const auto [x, y] = Towards(cx, cy, degrees, 150);
    EXPECT_FALSE(wedge.Contains(x, y)) << degrees;
  }
  // It reaches past the top edge: on row 0 it spans 240 × tan 22.5° ≈ 99 pixels.
  EXPECT_TRUE(wedge.Contains(cx, 0));
  EXPECT_TRUE(wedge.Contains(cx + 95, 0));
  EXPECT_FALSE(wedge.Contains(cx - 1, 0));
  EXPECT_FALSE(wedge.Contains(cx + 102, 0));
}

TEST(PolygonRegion, MatchesAnIndependentWindingCountAndTheRowScanner) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-5, 45);
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<std::vector<Point>> polygons;
    PolygonRegion region;
    for (int p = 0; p < 1 + trial % 3; ++p) {
      std::vector<Point> polygon;
      for (int i = 0; i < 3 + trial % 5; ++i)
        polygon.push_back({coordinate(random), coordinate(random)});
      polygons.push_back(polygon);
      region.AddPolygon(polygon);
    }
    PolygonRegion::RowScanner scanner(region, -6);
    std::vector<PolygonRegion::Run> scanned, direct;
    for (std::int32_t y = -6; y < 47; ++y) {
      scanner.NextRow(scanned);
      region.RunsOfRow(y, direct);
      ASSERT_EQ(scanned.size(), direct.size());
      for (std::size_t i = 0; i < direct.size(); ++i) {
        ASSERT_EQ(scanned[i].begin, direct[i].begin);
        ASSERT_EQ(scanned[i].end, direct[i].end);
      }
      for (std::int32_t x = -6; x < 47; ++x) {
        ASSERT_EQ(region.Contains(x, y), WindingAt(polygons, x + 0.5, y + 0.5) != 0)
            << "trial " << trial << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(PolygonRegion, FewerThanThreePointsAddNothing) {
  PolygonRegion region;
  region.AddPolygon(std::vector<Point>{{0, 0}, {10, 10}});
  EXPECT_TRUE(region.IsEmpty());
  region.AddPolygon(StarPoints(10, 10, 8));
  EXPECT_FALSE(region.IsEmpty());
  region.Clear();
  EXPECT_TRUE(region.IsEmpty());
}

TEST(RegionDrawing, CopiesAndFillsOnlyPixelsInsideClippedToThePicture) {
  Surface source, target, filled;
  ASSERT_TRUE(source.Create(40, 30, 24));
  ASSERT_TRUE(target.Create(40, 30, 24));
  ASSERT_TRUE(filled.Create(40, 30, 24));
  test_pixels::FillPattern(source, 3);
  PolygonRegion region;
  region.AddPolygon(StarPoints(20, 15, 12));
  region.AddPolygon(StarPoints(38, -2, 10));  // reaches past the top right corner
  region.AddPolygon(StarPoints(-3, 28, 10));  // past the bottom left
  target.CopyThroughRegion(source, region);
  filled.FillRegion(region, 0x4080C0);
  std::size_t inside = 0;
  for (std::int32_t y = 0; y < 30; ++y) {
    for (std::int32_t x = 0; x < 40; ++x) {
      const bool in = region.Contains(x, y);
      inside += in;
      EXPECT_EQ(At(target, x, y), in ? test_pixels::PatternColour(x, y, 3) : 0u) << x << "," << y;
      EXPECT_EQ(At(filled, x, y), in ? 0x4080C0u : 0u) << x << "," << y;
    }
  }
  EXPECT_GT(inside, 150u);
  // A smaller source only gives what it has.
  Surface small;
  ASSERT_TRUE(small.Create(10, 10, 24));
  test_pixels::FillWith(small, 0xFFFFFF);
  target.CopyThroughRegion(small, region);
  EXPECT_EQ(At(target, 20, 15), test_pixels::PatternColour(20, 15, 3));
}

}  // namespace
