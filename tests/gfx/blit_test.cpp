// Rectangle copies, the colour-keyed copy and the masked blend: the documented cases,
// clipping, and Surfaces without pixels.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::At;
using test_pixels::PatternColour;
using test_pixels::Set;

// A picture of the given size, all black.
std::unique_ptr<Surface> Made(std::int32_t width, std::int32_t height) {
  // The tests bind a Surface& to what this pointer owns, so the holder must stay in scope for as
  // long as the reference is used.
  auto surface = std::make_unique<Surface>();
  surface->Create(width, height, 24);
  return surface;
}

TEST(Blit, CopiesTheRectangleAndClipsToBothPictures) {
  Surface source;
  ASSERT_TRUE(source.Create(6, 5, 24));
  test_pixels::FillPattern(source, 1);
  Surface target;
  ASSERT_TRUE(target.Create(7, 4, 24));
  // Pixels outside the clipped block are compared with this colour, so a copy that runs over its
  // edge shows up.
  test_pixels::FillWith(target, 0x123456);
  // 5 × 4 from (3, 2) of the source to (4, -1): only columns 4-6 and rows 0-1 exist in
  // the target, and only columns 3-5 and rows 2-4 in the source.
  target.Blit(source, 4, -1, 5, 4, 3, 2);
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 7; ++x) {
      // Clipping must not change the offset between the pictures: target (4, 0) shows source (3,
      // 3), because the row cut off above the target is skipped in the source too.
      const std::int32_t sx = x - 4 + 3, sy = y + 1 + 2;
      // The copy ends after target row 1, since row 2 would need source row 5.
      const bool copied = x >= 4 && sx < 6 && sy < 5;
      EXPECT_EQ(At(target, x, y), copied ? PatternColour(sx, sy, 1) : 0x123456u) << x << "," << y;
    }
  }
}

TEST(Blit, OverlappingCopyWithinOneSurfaceMovesThePicture) {
  // Each shift defeats a different simple copying order. Moving down by 1, a top-to-bottom copy
  // would overwrite row 3 before reading it; moving up by 2 does the same to a bottom-to-top copy,
  // and moving 2 to the right within the same rows to a left-to-right one.
  for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, -2}, std::pair{2, 0}}) {
    Surface surface;
    ASSERT_TRUE(surface.Create(8, 8, 24));
    test_pixels::FillPattern(surface);
    surface.Blit(surface, 2 + dx, 2 + dy, 4, 4, 2, 2);
    for (std::int32_t y = 0; y < 4; ++y) {
      for (std::int32_t x = 0; x < 4; ++x) {
        // The expected colours come from the pattern, not from the Surface, whose original pixels
        // the copy has partly overwritten.
        EXPECT_EQ(At(surface, 2 + dx + x, 2 + dy + y), PatternColour(2 + x, 2 + y));
      }
    }
  }
}

TEST(CopyFrom, CopiesTheWholeSourceToTheTopLeft) {
  auto sourceHolder = Made(3, 2);
  Surface& source = *sourceHolder;
  test_pixels::FillPattern(source, 5);
  auto targetHolder = Made(5, 5);
  Surface& target = *targetHolder;
  target.CopyFrom(source);
  // (2, 1) is the last source pixel; (3, 1) and (0, 2) lie just past its right and bottom edges
  // and keep the target's black.
  EXPECT_EQ(At(target, 2, 1), PatternColour(2, 1, 5));
  EXPECT_EQ(At(target, 3, 1), 0u);
  EXPECT_EQ(At(target, 0, 2), 0u);
}

TEST(BlitKeyed, SkipsExactlyThePixelsOfTheKeyColour) {
  struct Case {
    Colour key;
    Colour sourcePixel;
    bool copied;
  };
  // The near misses differ from the key by 1 in a single byte, so a comparison that ignores the
  // red or blue byte, or allows a tolerance, fails.
  const Case cases[] = {
      {0xFFFFFF, 0xFFFFFF, false},
      {0xFFFFFF, MakeColour(255, 255, 254), true},  // blue byte 254
      {0xFFFFFF, MakeColour(254, 255, 255), true},
      {0x00FF00, MakeColour(0, 255, 0), false},
      {0x00FF00, MakeColour(0, 255, 1), true},
      {0x00FF00, 0xFFFFFF, true},
  };
  for (const Case& c : cases) {
    auto sourceHolder = Made(1, 1);
    Surface& source = *sourceHolder;
    Set(source, 0, 0, c.sourcePixel);
    auto targetHolder = Made(1, 1);
    Surface& target = *targetHolder;
    // No case uses this colour as key or source, which tells a pixel left alone from a copied one.
    Set(target, 0, 0, 0x102030);
    target.BlitKeyed(source, 0, 0, 1, 1, 0, 0, c.key);
    EXPECT_EQ(At(target, 0, 0), c.copied ? c.sourcePixel : 0x102030u)
        << std::hex << c.key << " " << c.sourcePixel;
  }
}

TEST(BlitKeyed, PlacesAndClipsLikeBlit) {
  auto sourceHolder = Made(4, 4);
  Surface& source = *sourceHolder;
  test_pixels::FillPattern(source, 2);
  Set(source, 1, 1, 0xFFFFFF);
  auto targetHolder = Made(4, 4);
  Surface& target = *targetHolder;
  // With the block at (-1, 1), target (x, y) shows source (x + 1, y - 1), and source column 0 is
  // cut off.
  target.BlitKeyed(source, -1, 1, 4, 4, 0, 0, 0xFFFFFF);
  EXPECT_EQ(At(target, 0, 2), 0u);  // the keyed pixel (1, 1) lands here
  EXPECT_EQ(At(target, 1, 2), PatternColour(2, 1, 2));
  EXPECT_EQ(At(target, 2, 3), PatternColour(3, 2, 2));
  EXPECT_EQ(At(target, 3, 1), 0u);  // column 4 of the source does not exist
  EXPECT_EQ(At(target, 0, 0), 0u);
}

TEST(BlendMasked, MixesByTheBlueByteOfTheMask) {
  struct Case {
    std::uint8_t mask, source, destination, expected;
  };
  // The mask weighs the destination, 255 minus the mask weighs the source, and the division rounds
  // down: the first case gives 38200 / 255 = 149.8, stored as 149.
  const Case cases[] = {
      {128, 200, 100, 149},  // (127 × 200 + 128 × 100) / 255
      {0, 200, 100, 200},   {255, 200, 100, 100}, {1, 255, 0, 254},
      {254, 0, 255, 254},   {64, 10, 250, 70},  // (191 × 10 + 64 × 250) / 255 = 70.2
  };
  for (const Case& c : cases) {
    auto sourceHolder = Made(1, 1), maskHolder = Made(1, 1), targetHolder = Made(1, 1);
    Surface &source = *sourceHolder, &mask = *maskHolder, &target = *targetHolder;
    Set(source, 0, 0, MakeColour(c.source, c.source, c.source));
    // Only the mask's blue byte counts.
    Set(mask, 0, 0, MakeColour(77, 3, c.mask));
    Set(target, 0, 0, MakeColour(c.destination, c.destination, c.destination));
    target.BlendMasked(source, mask, 0, 0, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(At(target, 0, 0), MakeColour(c.expected, c.expected, c.expected))
        << int(c.mask) << " " << int(c.source) << " " << int(c.destination);
  }
}

TEST(BlendMasked, BlackMaskCopiesWhiteMaskKeepsWithSeparateOrigins) {
  auto sourceHolder = Made(6, 6);
  Surface& source = *sourceHolder;
  test_pixels::FillPattern(source, 4);
  auto maskHolder = Made(8, 3);
  Surface& mask = *maskHolder;
  for (std::int32_t x = 0; x < 8; ++x) {
    for (std::int32_t y = 0; y < 3; ++y) Set(mask, x, y, x < 4 ? 0x000000 : 0xFFFFFF);
  }
  auto targetHolder = Made(6, 6);
  Surface& target = *targetHolder;
  test_pixels::FillPattern(target, 9);
  // 2 × 2 from source (1, 2) at target (3, 3): mask columns 0-1 (black), then the same
  // with mask columns 4-5 (white) at target (0, 0).
  target.BlendMasked(source, mask, 3, 3, 2, 2, 1, 2, 0, 1);
  // If the mask were read at the source's origin (1, 2) instead of its own, it would be black here
  // and the target would change.
  target.BlendMasked(source, mask, 0, 0, 2, 2, 1, 2, 4, 1);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 2; ++x) {
      EXPECT_EQ(At(target, 3 + x, 3 + y), PatternColour(1 + x, 2 + y, 4));
      EXPECT_EQ(At(target, x, y), PatternColour(x, y, 9));
    }
  }
}

TEST(Blits, DoNothingWithASurfaceWithoutPixels) {
  Surface empty;
  auto pictureHolder = Made(4, 4);
  Surface& picture = *pictureHolder;
  test_pixels::FillPattern(picture, 6);
  const std::string before = test_pixels::Snapshot(picture);
  picture.Blit(empty, 0, 0, 4, 4, 0, 0);
  picture.CopyFrom(empty);
  picture.BlitKeyed(empty, 0, 0, 4, 4, 0, 0, 0);
  // The Surface without pixels is first the source, then the mask, so either one missing must be
  // enough to stop the blend.
  picture.BlendMasked(empty, picture, 0, 0, 4, 4, 0, 0, 0, 0);
  picture.BlendMasked(picture, empty, 0, 0, 4, 4, 0, 0, 0, 0);
  EXPECT_EQ(test_pixels::Snapshot(picture), before);
  empty.Blit(picture, 0, 0, 4, 4, 0, 0);
  empty.BlitKeyed(picture, 0, 0, 4, 4, 0, 0, 0);
  empty.BlendMasked(picture, picture, 0, 0, 4, 4, 0, 0, 0, 0);
  // As a target it must also stay without a bitmap: a blit does not create one.
  EXPECT_FALSE(empty.Bitmap());
}

}  // namespace
