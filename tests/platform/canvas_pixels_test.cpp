// The frame buffer reordered for a canvas: every pixel of the area in its place, red
// first and opaque, and nothing outside the area (or outside the picture) touched.
#include "platform/common/canvas_pixels.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::PatternColour;

struct Case {
  const char* what;
  std::int32_t width, height;
  Rect area;
};

// Widths with and without row padding, areas whole, inside, at the edges and beyond them,
// long enough for the vector rows and their tails.
const Case kCases[] = {
    {"the whole of an 800-wide picture", 800, 4, {0, 0, 800, 4}},
    {"the whole of a padded 13-wide picture", 13, 5, {0, 0, 13, 5}},
    {"a card inside", 37, 9, {5, 2, 29, 7}},
    {"a column one pixel wide", 20, 6, {19, 0, 20, 6}},
    {"an area reaching beyond every edge", 23, 7, {-4, -3, 30, 12}},
    {"an area wholly outside", 10, 4, {12, 0, 20, 4}},
};

TEST(CanvasPixels, EachAreaArrivesInPlaceAndNothingElseChanges) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Surface picture;
    ASSERT_TRUE(picture.Create(c.width, c.height, 24));
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x)
        test_pixels::Set(picture, x, y, PatternColour(x, y));
    constexpr std::uint8_t kUntouched = 0x5A;
    std::vector<std::uint8_t> rgba(std::size_t(c.width) * c.height * 4, kUntouched);

    platform::CopyToCanvasPixels({picture.Pixels(), c.width, c.height, picture.Stride()}, c.area,
                                 rgba.data());

    for (std::int32_t y = 0; y < c.height; ++y) {
      for (std::int32_t x = 0; x < c.width; ++x) {
        const std::uint8_t* p = &rgba[(std::size_t(y) * c.width + x) * 4];
        const bool inside =
            x >= c.area.left && x < c.area.right && y >= c.area.top && y < c.area.bottom;
        const Colour colour = PatternColour(x, y);
        const std::uint8_t expected[4] = {
            inside ? RedOf(colour) : kUntouched, inside ? GreenOf(colour) : kUntouched,
            inside ? BlueOf(colour) : kUntouched, inside ? std::uint8_t(0xFF) : kUntouched};
        ASSERT_EQ(std::vector<std::uint8_t>(p, p + 4),
                  std::vector<std::uint8_t>(expected, expected + 4))
            << "at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
