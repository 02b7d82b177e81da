// Fills, frames and tints: the documented rectangles and arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::At;

constexpr Colour kBackground = 0x0A0B0C;
constexpr Colour kInk = 0x3366CC;

// Checks every pixel of a w × h Surface against a predicate of what is inked.
void ExpectInked(const Surface& surface, const std::function<bool(int, int)>& inked) {
  // The predicate is asked about the whole picture, so stray ink outside a shape fails as surely
  // as a gap inside it. ASSERT_EQ leaves this function at the first wrong pixel, but the calling
  // test goes on.
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    for (std::int32_t x = 0; x < surface.Width(); ++x) {
      ASSERT_EQ(At(surface, x, y), inked(x, y) ? kInk : kBackground) << x << "," << y;
    }
  }
}

TEST(FillBox, FillsTheBoxBetweenTheCornersEitherWayRound) {
  // Arguments are top, left, right, bottom.
  const std::array<std::int32_t, 4> boxes[] = {
      {10, 20, 30, 40}, {40, 20, 30, 10}, {10, 30, 20, 40}, {40, 30, 20, 10}};
  for (const auto& [top, left, right, bottom] : boxes) {
    // A fresh Surface for each order, so that ink from an earlier box cannot hide a missing fill.
    Surface surface;
    ASSERT_TRUE(surface.Create(50, 50, 24));
    test_pixels::FillWith(surface, kBackground);
    surface.FillBox(top, left, right, bottom, kInk);
    ExpectInked(surface, [](int x, int y) { return x >= 20 && x < 30 && y >= 10 && y < 40; });
  }
}

TEST(FillBox, ClipsToThePicture) {
  Surface surface;
  ASSERT_TRUE(surface.Create(8, 6, 24));
  test_pixels::FillWith(surface, kBackground);
  surface.FillBox(-5, 6, 100, 2, kInk);
  // The box is a single row far above the picture, and its width, right minus left, does not fit a
  // 32-bit integer.
  surface.FillBox(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN + 1, kInk);  // far away
  ExpectInked(surface, [](int x, int y) { return x >= 6 && y < 2; });
}

TEST(FrameBox, DrawsFourBandsInsideTheBox) {
  Surface surface;
  ASSERT_TRUE(surface.Create(110, 60, 24));
  test_pixels::FillWith(surface, kBackground);
  // Bands 2 thick cover rows 0-1 and 48-49 and columns 0-1 and 98-99. The picture is larger than
  // the box, so a band drawn outside it would show.
  surface.FrameBox(0, 0, 100, 50, kInk, 2);
  ExpectInked(surface, [](int x, int y) {
    const bool inBox = x < 100 && y < 50;
    return inBox && (y < 2 || y >= 48 || x < 2 || x >= 98);
  });
}

TEST(FrameRect, TakesARectangle) {
  Surface surface;
  ASSERT_TRUE(surface.Create(20, 20, 24));
  test_pixels::FillWith(surface, kBackground);
  // The Rect is left, top, right, bottom with the last two exclusive, hence column 12 and row 9 as
  // the far edges.
  surface.FrameRect(Rect{3, 4, 13, 10}, kInk, 1);
  ExpectInked(surface, [](int x, int y) {
    const bool inBox = x >= 3 && x < 13 && y >= 4 && y < 10;
    return inBox && (y == 4 || y == 9 || x == 3 || x == 12);
  });
}

TEST(TintArea, AddsTheComponentMinus128Clamped) {
  struct Case {
    Colour tint;
    std::uint8_t before;
    Colour expected;  // of a grey pixel with all bytes "before"
  };
  // A Colour keeps blue in its highest byte and red in its lowest. 0x501010 therefore adds 0x50 -
  // 128 = -48 to blue and 0x10 - 128 = -112 to red and green, turning 150 into 102 and 38.
  // Clamping shows where 200 + 127 stops at 255 and 100 - 128 at 0.
  const Case cases[] = {
      {0x808080, 77, MakeColour(77, 77, 77)},
      {0xFFFFFF, 100, MakeColour(227, 227, 227)},
      {0xFFFFFF, 200, MakeColour(255, 255, 255)},
      {0x000000, 200, MakeColour(72, 72, 72)},
      {0x000000, 100, MakeColour(0, 0, 0)},
      // The title panel's shade: red and green down by 112, blue by 48.
      {0x501010, 150, MakeColour(38, 38, 102)},
  };
  for (const Case& c : cases) {
    Surface surface;
    ASSERT_TRUE(surface.Create(3, 3, 24));
    test_pixels::FillWith(surface, MakeColour(c.before, c.before, c.before));
    surface.TintArea(1, 1, 1, 1, c.tint);
    EXPECT_EQ(At(surface, 1, 1), c.expected) << std::hex << c.tint << " " << int(c.before);
    EXPECT_EQ(At(surface, 0, 1), MakeColour(c.before, c.before, c.before));
    EXPECT_EQ(At(surface, 2, 2), MakeColour(c.before, c.before, c.before));
  }
}

TEST(TintRect, TintsTheRectangleOnlyAndEmptyOrInvertedChangesNothing) {
  Surface surface;
  ASSERT_TRUE(surface.Create(10, 10, 24));
  test_pixels::FillWith(surface, MakeColour(100, 100, 100));
  surface.TintRect(Rect{2, 3, 5, 4}, 0x908070);  // red -16, green 0, blue +16
  // No width here, and right before left in the next call. Tint 0 would turn the grey 100 black,
  // so a single pixel touched by either would be noticed.
  surface.TintRect(Rect{6, 6, 6, 9}, 0);
  surface.TintRect(Rect{8, 8, 7, 9}, 0);
  surface.TintArea(-3, -3, 4, 4, 0xFFFFFF);  // clipped to (0, 0)
  for (std::int32_t y = 0; y < 10; ++y) {
    for (std::int32_t x = 0; x < 10; ++x) {
      Colour expected = MakeColour(100, 100, 100);
      if (x >= 2 && x < 5 && y == 3) expected = MakeColour(84, 100, 116);
      if (x == 0 && y == 0) expected = MakeColour(227, 227, 227);
      EXPECT_EQ(At(surface, x, y), expected) << x << "," << y;
    }
  }
}

TEST(Fills, DoNothingWithoutPixels) {
  Surface empty;
  empty.FillBox(0, 0, 10, 10, kInk);
  empty.FrameBox(0, 0, 10, 10, kInk, 2);
  empty.TintArea(0, 0, 10, 10, kInk);
  EXPECT_FALSE(empty.Bitmap());
}

}  // namespace
