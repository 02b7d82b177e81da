// Nearest-neighbour stretching of a whole picture into a rectangle.
#include <gtest/gtest.h>

#include <set>

#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::At;

// A source whose pixels tell their own coordinates: x in red and green, y in blue.
Colour CoordinateColour(std::int32_t x, std::int32_t y) {
  return MakeColour(std::uint8_t(x & 0xFF), std::uint8_t(x >> 8), std::uint8_t(y));
}
std::int32_t SourceX(Colour colour) { return RedOf(colour) | GreenOf(colour) << 8; }
std::int32_t SourceY(Colour colour) { return BlueOf(colour); }

class StretchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(source.Create(640, 240, 24));
    for (std::int32_t y = 0; y < 240; ++y) {
      for (std::int32_t x = 0; x < 640; ++x) test_pixels::Set(source, x, y, CoordinateColour(x, y));
    }
    ASSERT_TRUE(target.Create(640, 240, 24));
    test_pixels::FillWith(target, 0xFFFFFF);
  }
  Surface source, target;
};

TEST_F(StretchTest, OneSixteenthSamplesTheCentreOfEachSixteenPixelBlock) {
  // 40 × 15 in the middle, as the first zoom step draws it.
  target.StretchFrom(source, Rect{300, 112, 340, 127});
  for (std::int32_t j = 0; j < 15; ++j) {
    for (std::int32_t i = 0; i < 40; ++i) {
      const Colour pixel = At(target, 300 + i, 112 + j);
      EXPECT_EQ(SourceX(pixel), 16 * i + 8);
      EXPECT_EQ(SourceY(pixel), 16 * j + 8);
    }
  }
  EXPECT_EQ(At(target, 299, 112), 0xFFFFFFu);
  EXPECT_EQ(At(target, 340, 126), 0xFFFFFFu);
  EXPECT_EQ(At(target, 300, 127), 0xFFFFFFu);
}

TEST_F(StretchTest, FifteenSixteenthsDropsOnePixelInEachSixteen) {
  target.StretchFrom(source, Rect{20, 7, 620, 232});  // 600 × 225
  std::set<std::int32_t> columns, rows;
  std::int32_t previous = -1;
  for (std::int32_t i = 0; i < 600; ++i) {
    const std::int32_t x = SourceX(At(target, 20 + i, 100));
    EXPECT_GT(x, previous);
    previous = x;
    columns.insert(x);
  }
  for (std::int32_t j = 0; j < 225; ++j) rows.insert(SourceY(At(target, 300, 7 + j)));
  EXPECT_EQ(columns.size(), 600u);
  EXPECT_EQ(rows.size(), 225u);
  for (std::int32_t block = 0; block < 40; ++block) {
    int kept = 0;
    for (std::int32_t x = 16 * block; x < 16 * block + 16; ++x) kept += columns.count(x);
    EXPECT_EQ(kept, 15) << "block " << block;
  }
}

TEST_F(StretchTest, SameSizeIsAPlainCopyAndClippingKeepsTheSampling) {
  target.StretchFrom(source, Rect{0, 0, 640, 240});
  EXPECT_EQ(test_pixels::Snapshot(target), test_pixels::Snapshot(source));
  // Double size from (-640, -240): only the bottom-right quarter of the result lies on
  // the target, and it shows the source's bottom-right quarter, each pixel twice.
  target.StretchFrom(source, Rect{-640, -240, 640, 240});
  for (std::int32_t y = 0; y < 240; y += 7) {
    for (std::int32_t x = 0; x < 640; x += 5) {
      EXPECT_EQ(At(target, x, y), CoordinateColour(320 + x / 2, 120 + y / 2)) << x << "," << y;
    }
  }
}

TEST_F(StretchTest, EmptyOrInvertedRectangleDrawsNothing) {
  target.StretchFrom(source, Rect{10, 10, 10, 50});
  target.StretchFrom(source, Rect{50, 10, 10, 50});
  target.StretchFrom(source, Rect{10, 50, 50, 10});
  Surface empty;
  target.StretchFrom(empty, Rect{0, 0, 100, 100});
  for (std::int32_t y = 0; y < 240; y += 3) {
    for (std::int32_t x = 0; x < 640; x += 3) ASSERT_EQ(At(target, x, y), 0xFFFFFFu);
  }
}

}  // namespace
