// LoadPng against pictures written by libpng itself: every colour type and bit depth,
// the refused kinds, and broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gfx/image_writers.h"
#include "gfx/loader_fixture.h"
#include "gfx/picture_bounds.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"
#include "support/temp_directory.h"

namespace {

using test_images::PngPicture;
using test_pixels::At;

// Pixels are numbered row by row, i = y * kWidth + x, giving 0 to 14; i = 7 is column 2 of row 1.
// The sample functions and the expected colours both take this number, so they must agree on it.
constexpr int kWidth = 5;  // odd, so that Surface rows carry padding
constexpr int kHeight = 3;

// A picture whose pixel i has the samples sample(i, channel).
PngPicture MakePicture(int colourType, int bitDepth,
                       const std::function<std::uint16_t(int, int)>& sample) {
  PngPicture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.colourType = colourType;
  picture.bitDepth = bitDepth;
  const int channels = test_images::ChannelsOf(colourType);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // The channels of one pixel stay side by side (red, green, blue, then alpha if there is one)
    // before the next pixel starts.
    for (int c = 0; c < channels; ++c) picture.samples.push_back(sample(i, c));
  }
  return picture;
}

// The casts to png_byte wrap at 256: entry 3 is (122, 278 - 256 = 22, 252). Blue is 255 - i, so no
// two of up to 256 entries share a colour and a wrong index shows in the result.
std::vector<png_color> TestPalette(int entries) {
  std::vector<png_color> palette;
  for (int i = 0; i < entries; ++i) {
    palette.push_back(png_color{png_byte(i * 37 + 11), png_byte(i * 91 + 5), png_byte(255 - i)});
  }
  return palette;
}

// One picture to encode and the colour each of its pixels must load as. The name ends up in the
// failure trace.
struct LoadCase {
  std::string name;
  PngPicture picture;
  std::function<Colour(int)> expected;  // colour of pixel i
};

// The expected functions are called after this function has returned, so their lambdas capture by
// value; a reference to depth, maximum or rgb would dangle.
std::vector<LoadCase> LoadCases() {
  std::vector<LoadCase> cases;
  for (int depth : {1, 2, 4, 8}) {
    const int maximum = (1 << depth) - 1;
    cases.push_back(
        {"grey" + std::to_string(depth),
         MakePicture(PNG_COLOR_TYPE_GRAY, depth,
                     [=](int i, int) { return std::uint16_t((i * 3) % (maximum + 1)); }),
         [=](int i) {
           // Stretches a sample to 0..255. At depth 2 the maximum is 3, so pixel 3 has sample 9 %
           // 4 = 1 and expects 1 * 255 / 3 = 85. The division is exact at each depth because 1, 3,
           // 15 and 255 all divide 255.
           const auto grey = std::uint8_t((i * 3) % (maximum + 1) * 255 / maximum);
           return MakeColour(grey, grey, grey);
         }});
  }
  cases.push_back({"grey16",
                   MakePicture(PNG_COLOR_TYPE_GRAY, 16,
                               [](int i, int) { return std::uint16_t(i * 4099 + 0xFF); }),
                   [](int i) {
                     // The high byte is taken without rounding. Pixel 0 holds 0x00FF and must come
                     // out as 0, where scaling with rounding would give 1. The largest sample, 14
                     // * 4099 + 255 = 57641, still fits 16 bits.
                     const auto grey = std::uint8_t((i * 4099 + 0xFF) >> 8);
                     return MakeColour(grey, grey, grey);
                   }});
  for (int depth : {1, 2, 4, 8}) {
    const int entries = 1 << depth;
    PngPicture picture = MakePicture(PNG_COLOR_TYPE_PALETTE, depth,
                                     [=](int i, int) { return std::uint16_t(i % entries); });
    picture.palette = TestPalette(entries);
    cases.push_back({"palette" + std::to_string(depth), picture, [=](int i) {
                       // Builds the palette again instead of capturing it; TestPalette depends
                       // only on its argument, so the entries are the same.
                       const png_color c = TestPalette(entries)[i % entries];
                       return MakeColour(c.red, c.green, c.blue);
                     }});
  }
  // The remainder keeps samples within 8 bits, which lets the 16-bit cases shift them up by 8
  // without loss. Pixel 5, channel 2 gives 200 + 180 + 7 = 387, so 131.
  const auto rgb = [](int i, int c) { return std::uint16_t((i * 40 + c * 90 + 7) % 256); };
  const auto rgbColour = [=](int i) {
    return MakeColour(std::uint8_t(rgb(i, 0)), std::uint8_t(rgb(i, 1)), std::uint8_t(rgb(i, 2)));
  };
  cases.push_back({"rgb8", MakePicture(PNG_COLOR_TYPE_RGB, 8, rgb), rgbColour});
  // 16-bit samples keep their high byte; the low byte is noise that must not show.
  cases.push_back({"rgb16",
                   MakePicture(PNG_COLOR_TYPE_RGB, 16,
                               [=](int i, int c) { return std::uint16_t(rgb(i, c) << 8 | 0xA5); }),
                   rgbColour});
  // Alpha is dropped, not composited: the colour samples come through as stored.
  cases.push_back(
      {"rgba8",
       MakePicture(PNG_COLOR_TYPE_RGB_ALPHA, 8,
                   [=](int i, int c) { return c == 3 ? std::uint16_t(i * 17) : rgb(i, c); }),
       rgbColour});
  // Pixel 0 has alpha 0 and still expects its full colour (7, 97, 187); blending it over black
  // would lose that.
  cases.push_back({"rgba16",
                   MakePicture(PNG_COLOR_TYPE_RGB_ALPHA, 16,
                               [=](int i, int c) {
                                 return c == 3 ? std::uint16_t(i * 1000)
                                               : std::uint16_t(rgb(i, c) << 8 | 0x3C);
                               }),
                   rgbColour});
  // Same samples and same expected colours as rgb8, but the rows arrive in pieces: under PNG's
  // Adam7 scheme row 0 is complete only after pass 6 fills columns 1 and 3.
  PngPicture interlaced = MakePicture(PNG_COLOR_TYPE_RGB, 8, rgb);
  interlaced.interlaced = true;
  cases.push_back({"rgb8_interlaced", interlaced, rgbColour});
  return cases;
}

using PngLoaderTest = LoaderFixture<&Surface::LoadPng>;

TEST_F(PngLoaderTest, EveryColourTypeAndBitDepthLoadsAs24BitBlueGreenRed) {
  // The surface is not reset between cases, so each load after the first must replace the picture
  // of the case before it.
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.name);
    // These are assertions, not expectations: the pixel reads below need a surface of the right
    // size, so a failure here ends the test.
    ASSERT_TRUE(Load(test_images::EncodePng(c.picture)));
    ASSERT_EQ(surface.Width(), kWidth);
    ASSERT_EQ(surface.Height(), kHeight);
    EXPECT_EQ(surface.BitCount(), 24);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      EXPECT_EQ(At(surface, i % kWidth, i / kWidth), c.expected(i)) << "pixel " << i;
    }
    // Row padding (5 × 3 = 15 bytes of 16) is never written.
    for (int y = 0; y < kHeight; ++y) EXPECT_EQ(surface.PixelAddress(kWidth, y)[0], 0);
  }
}

TEST_F(PngLoaderTest, GreyWithAlphaAndAnyTransparencyChunkAreRefused) {
  std::vector<std::pair<std::string, PngPicture>> refused;
  for (int depth : {8, 16}) {
    refused.emplace_back("grey_alpha" + std::to_string(depth),
                         MakePicture(PNG_COLOR_TYPE_GRAY_ALPHA, depth,
                                     [](int i, int) { return std::uint16_t(i * 9); }));
  }
  // Grey 8, RGB 8 and palette 4 all load in LoadCases without trnsAlpha, so here that field is
  // what makes the difference.
  PngPicture grey =
      MakePicture(PNG_COLOR_TYPE_GRAY, 8, [](int i, int) { return std::uint16_t(i); });
  grey.trnsAlpha = {0};
  refused.emplace_back("grey_trns", grey);
  PngPicture rgb =
      MakePicture(PNG_COLOR_TYPE_RGB, 8, [](int i, int c) { return std::uint16_t(i + c); });
  rgb.trnsAlpha = {0};
  refused.emplace_back("rgb_trns", rgb);
  PngPicture palette =
      MakePicture(PNG_COLOR_TYPE_PALETTE, 4, [](int i, int) { return std::uint16_t(i % 16); });
  palette.palette = TestPalette(16);
  // Shorter than the palette on purpose of the format: entries 0 and 1 get these alphas, and PNG
  // treats the other 14 as opaque.
  palette.trnsAlpha = {0, 255};
  refused.emplace_back("palette_trns", palette);
  for (const auto& [name, picture] : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Load(test_images::EncodePng(picture)));
    ExpectUnchanged();
  }
}

TEST_F(PngLoaderTest, FilesThatAreNoPngOrBrokenBeforeThePixelsLeaveTheSurfaceAlone) {
  const test_images::Bytes png = test_images::EncodePng(
      MakePicture(PNG_COLOR_TYPE_RGB, 8, [](int i, int c) { return std::uint16_t(i * 3 + c); }));
  test_images::Bytes badHeaderCrc = png;
  badHeaderCrc[29] ^= 0xFF;  // inside IHDR's CRC (8 signature + 8 + 13 data bytes)
  // The cuts follow the PNG layout: 7 bytes is one short of the signature, 8 ends right after it,
  // and 20 ends behind IHDR's width (bytes 16 to 19), before the height.
  const std::vector<std::pair<std::string, test_images::Bytes>> cases = {
      {"empty", {}},
      {"seven signature bytes", test_images::Bytes(png.begin(), png.begin() + 7)},
      {"jpeg data", test_images::EncodeJpeg(2, 2, 3, test_images::Bytes(12, 200))},
      {"signature only", test_images::Bytes(png.begin(), png.begin() + 8)},
      {"cut inside the header", test_images::Bytes(png.begin(), png.begin() + 20)},
      {"header checksum wrong", badHeaderCrc},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Load(bytes));
    ExpectUnchanged();
  }
  // Calls the loader directly, because Load would first write the file.
  EXPECT_FALSE(surface.LoadPng("no such file.grk"));
  ExpectUnchanged();
}

// A header may claim any size; the loader must refuse what lies beyond the bound before
// it creates the picture, or a tiny file costs gigabytes of zeroed rows. The claims just
// beyond the bound would be created without it, so the Surface shows whether it was.
TEST_F(PngLoaderTest, HeadersClaimingPicturesBeyondTheBoundAreRefusedBeforeTheSurfaceIsMade) {
  const test_images::Bytes png = test_images::EncodePng(
      MakePicture(PNG_COLOR_TYPE_RGB, 8, [](int i, int c) { return std::uint16_t(i + c); }));
  // 26000 x 26000 at 3 bytes a pixel is 2,028,000,000 bytes, which still fits a signed 32-bit
  // size, so overflow alone would not stop it. For the last case the pixel count needs 64 bits; in
  // 32 bits it would wrap to 1 and seem tiny.
  const struct {
    const char* name;
    std::uint32_t width, height;
  } cases[] = {
      {"one pixel wider than the longest side", kMaxPictureSide + 1, 1},
      {"one pixel taller than the longest side", 1, kMaxPictureSide + 1},
      {"a row more than the pixel bound", 4096, 4097},
      {"26000 x 26000 from a few bytes", 26000, 26000},
      {"the largest size a PNG may state", 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(test_images::PngClaimingSize(png, c.width, c.height)));
    ExpectUnchanged();
  }
}

// The bound itself is a picture the loader takes on: it is created, and the missing pixel
// data then ends the load.
TEST_F(PngLoaderTest, AHeaderAtTheBoundIsCreated) {
  const test_images::Bytes png = test_images::EncodePng(
      MakePicture(PNG_COLOR_TYPE_RGB, 8, [](int i, int c) { return std::uint16_t(i + c); }));
  // Makes sure the division below leaves no remainder. Otherwise the height would be rounded down
  // and the test would claim a picture under the bound, not at it.
  static_assert(std::uint64_t(kMaxPictureSide) * (kMaxPicturePixels / kMaxPictureSide) ==
                kMaxPicturePixels);
  const std::uint32_t height = std::uint32_t(kMaxPicturePixels / kMaxPictureSide);
  EXPECT_FALSE(Load(test_images::PngClaimingSize(png, kMaxPictureSide, height)));
  EXPECT_EQ(surface.Width(), std::int32_t(kMaxPictureSide));
  EXPECT_EQ(surface.Height(), std::int32_t(height));
}

TEST_F(PngLoaderTest, FileCutInsideThePixelsKeepsTheRowsDecodedAndBlackBelow) {
  // Incompressible rows, so that the cut falls well inside the pixel data.
  PngPicture picture;
  picture.width = 256;
  picture.height = 256;
  std::uint32_t state = 12345;
  for (int i = 0; i < 256 * 256 * 3; ++i) {
    // A fixed seed and wrapping unsigned arithmetic give the same bytes on each run. Bits 16 to 23
    // are used because the low bits of such a generator repeat after short periods.
    state = state * 1103515245u + 12345u;
    picture.samples.push_back(std::uint16_t((state >> 16) & 0xFF));
  }
  const test_images::Bytes png = test_images::EncodePng(picture);
  // Half the file holds roughly the upper half of the rows. The load reports failure yet leaves
  // the new 256 x 256 picture in the surface, whereas the JPEG loader's test expects success for a
  // cut file.
  EXPECT_FALSE(Load(test_images::Bytes(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2))));
  ASSERT_EQ(surface.Width(), 256);
  ASSERT_EQ(surface.Height(), 256);
  const std::uint16_t* first = picture.samples.data();
  EXPECT_EQ(At(surface, 0, 0),
            MakeColour(std::uint8_t(first[0]), std::uint8_t(first[1]), std::uint8_t(first[2])));
  // The last row lies far below the cut, so no decoded data can have reached it.
  for (int x = 0; x < 256; ++x) EXPECT_EQ(At(surface, x, 255), 0u);
}

}  // namespace
