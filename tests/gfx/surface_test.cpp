// The Surface record: header values, strides, the bottom-up pixel layout, re-creation and
// fonts.
#include "gfx/surface.h"

#include <gtest/gtest.h>

#include "base/shift_jis.h"
#include "gfx/font.h"
#include "gfx/surface_test_support.h"

namespace {

TEST(Surface, StartsWithoutPictureFontOrTransform) {
  Surface surface;
  EXPECT_FALSE(surface.Bitmap());
  EXPECT_EQ(surface.Width(), 0);
  EXPECT_EQ(surface.Height(), 0);
  EXPECT_EQ(surface.CurrentFont(), nullptr);
  // The starting transform is all zeros, not the identity; PutSmoothText turns it into the
  // identity on the first draw with a font.
  EXPECT_TRUE(surface.glyphTransform.IsAllZero());
}

TEST(Surface, HeaderAndStrideFollowTheSize) {
  struct Case {
    std::int32_t width, height, bitCount, stride;
    std::uint32_t compression, masks[3];
  };
  // A stride is the row's bytes rounded up to a multiple of 4: 77 pixels of 3 bytes make 231, so
  // 232; 3 pixels of 2 bytes make 6, so 8. Only the 16 and 32 bit cases carry colour masks; at 24
  // bits they stay zero.
  const Case cases[] = {
      {640, 480, 24, 1920, kBitmapRgb, {0, 0, 0}},
      {800, 600, 24, 2400, kBitmapRgb, {0, 0, 0}},
      {77, 102, 24, 232, kBitmapRgb, {0, 0, 0}},
      {1, 1, 24, 4, kBitmapRgb, {0, 0, 0}},
      {3, 2, 16, 8, kBitmapBitFields, {0x7C00, 0x03E0, 0x001F}},
      {3, 2, 32, 12, kBitmapBitFields, {0x00FF0000, 0x0000FF00, 0x000000FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bitCount);
    Surface surface;
    ASSERT_TRUE(surface.Create(c.width, c.height, c.bitCount));
    const BitmapHeader& header = surface.Header();
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, c.bitCount);
    EXPECT_EQ(header.biCompression, c.compression);
    EXPECT_EQ(surface.Stride(), c.stride);
    // The image size counts the padding of each row, so 77 x 102 gives 232 * 102 = 23664 bytes.
    EXPECT_EQ(header.biSizeImage, std::uint32_t(c.stride * c.height));
    EXPECT_EQ(surface.BytesPerPixel(), (c.bitCount + 7) / 8);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(surface.ColourMasks()[i], c.masks[i]);
  }
}

TEST(Surface, RowsAreStoredBottomUpWithBlueFirst) {
  Surface surface;
  ASSERT_TRUE(surface.Create(5, 4, 24));
  // Row y starts (height - 1 - y) strides into memory. Here a stride is 16, so (2, 1) lies at 2 *
  // 16 + 2 * 3 = 38.
  EXPECT_EQ(surface.PixelAddress(0, 0), surface.Pixels() + 3 * surface.Stride());
  EXPECT_EQ(surface.PixelAddress(0, 3), surface.Pixels());
  EXPECT_EQ(surface.PixelAddress(2, 1), surface.Pixels() + 2 * surface.Stride() + 6);
  // A fill drawn at (1, 0) shows in the last row in memory, bytes blue, green, red.
  surface.FillBox(0, 1, 2, 1, MakeColour(0x11, 0x22, 0x33));
  const std::uint8_t* lastRow = surface.Pixels() + 3 * surface.Stride();
  // Bytes 3 to 5 are the pixel at x = 1, since each pixel takes 3 bytes.
  EXPECT_EQ(lastRow[3], 0x33);
  EXPECT_EQ(lastRow[4], 0x22);
  EXPECT_EQ(lastRow[5], 0x11);
}

// The last size would need 300000 * 100000 = 30,000,000,000 bytes, more than the header's 32-bit
// image size can hold.
TEST(Surface, ImpossibleSizesAreRefusedWithoutPixels) {
  for (const auto& [width, height] :
       {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 100000}}) {
    Surface surface;
    EXPECT_FALSE(surface.Create(width, height, 24));
    EXPECT_FALSE(surface.Bitmap());
    EXPECT_EQ(surface.Width(), width);  // the header describes what was asked for
  }
}

TEST(Surface, RecreationGivesBlackPixelsAndKeepsFontAndTransform) {
  Surface surface;
  ASSERT_TRUE(surface.Create(640, 480, 24));
  // White first, so that black afterwards proves the pixels were cleared and not carried over.
  surface.FillBox(0, 0, 640, 480, 0xFFFFFF);
  ASSERT_TRUE(surface.MakeFont(ShiftJis("ＭＳ ゴシック"), 16));
  Font* font = surface.CurrentFont();
  // A half-turn differs from the all-zero start, so a reset by Create would show.
  surface.glyphTransform = GlyphTransform::HalfTurn();
  ASSERT_TRUE(surface.Create(800, 600, 24));
  EXPECT_EQ(surface.Stride(), 2400);
  EXPECT_EQ(surface.CurrentFont(), font);
  EXPECT_EQ(surface.glyphTransform, GlyphTransform::HalfTurn());
  // The snapshot includes row padding, so those bytes must be zero too.
  const std::string pixels = test_pixels::Snapshot(surface);
  EXPECT_EQ(pixels, std::string(pixels.size(), '\0'));
  surface.DestroyBitmap();
  EXPECT_FALSE(surface.Bitmap());
  surface.DestroyBitmap();  // a second release does nothing
  EXPECT_FALSE(surface.Bitmap());
}

TEST(Surface, UseFontRefusesNullAndKeepsTheFontItHad) {
  // Declared before the surface, the font is destroyed after it, so the surface's pointer stays
  // valid throughout.
  std::unique_ptr<Font> given = Font::Create(ShiftJis("ＭＳ ゴシック"), 12);
  ASSERT_NE(given, nullptr);
  Surface surface;
  EXPECT_TRUE(surface.UseFont(given.get()));
  EXPECT_FALSE(surface.UseFont(nullptr));
  EXPECT_EQ(surface.CurrentFont(), given.get());
  EXPECT_EQ(surface.MadeFontCount(), 0u);  // a given font stays its giver's
}

}  // namespace
