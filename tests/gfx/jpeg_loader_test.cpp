// LoadJpeg against pictures written by libjpeg itself: colour, grey, four-component,
// an odd width, and broken files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/image_writers.h"
#include "gfx/loader_fixture.h"
#include "gfx/picture_bounds.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"
#include "support/temp_directory.h"

namespace {

using test_pixels::At;

// Samples of a picture whose left half is one colour and right half another.
test_images::Bytes TwoColours(int width, int height, const test_images::Bytes& left,
                              const test_images::Bytes& right) {
  test_images::Bytes samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const test_images::Bytes& colour = x < width / 2 ? left : right;
      samples.insert(samples.end(), colour.begin(), colour.end());
    }
  }
  return samples;
}

// JPEG is lossy; flat areas at quality 100 come back within a few steps.
void ExpectNear(Colour actual, Colour expected) {
  EXPECT_NEAR(RedOf(actual), RedOf(expected), 3) << std::hex << actual;
  EXPECT_NEAR(GreenOf(actual), GreenOf(expected), 3) << std::hex << actual;
  EXPECT_NEAR(BlueOf(actual), BlueOf(expected), 3) << std::hex << actual;
}

test_images::Bytes PngOfTwoByTwo() {
  test_images::PngPicture picture;
  picture.width = picture.height = 2;
  picture.samples.assign(12, 9);
  return test_images::EncodePng(picture);
}

using JpegLoaderTest = LoaderFixture<&Surface::LoadJpeg>;

TEST_F(JpegLoaderTest, ColourPictureLoadsAsBlueGreenRedTopRowFirst) {
  // Top half red and green, bottom half blue and white, 16 × 16.
  test_images::Bytes samples = TwoColours(16, 8, {250, 0, 0}, {0, 250, 0});
  const test_images::Bytes bottom = TwoColours(16, 8, {0, 0, 250}, {255, 255, 255});
  samples.insert(samples.end(), bottom.begin(), bottom.end());
  ASSERT_TRUE(Load(test_images::EncodeJpeg(16, 16, 3, samples)));
  ASSERT_EQ(surface.Width(), 16);
  ASSERT_EQ(surface.Height(), 16);
  ExpectNear(At(surface, 2, 2), MakeColour(250, 0, 0));
  ExpectNear(At(surface, 13, 2), MakeColour(0, 250, 0));
  ExpectNear(At(surface, 2, 13), MakeColour(0, 0, 250));
  ExpectNear(At(surface, 13, 13), MakeColour(255, 255, 255));
}

TEST_F(JpegLoaderTest, SeventySevenPixelsWideLeavesTheRowPaddingZero) {
  ASSERT_TRUE(
      Load(test_images::EncodeJpeg(77, 4, 3, TwoColours(77, 4, {10, 200, 90}, {240, 30, 60}))));
  ASSERT_EQ(surface.Stride(), 232);
  for (int y = 0; y < 4; ++y) {
    ExpectNear(At(surface, 76, y), MakeColour(240, 30, 60));
    EXPECT_EQ(surface.PixelAddress(0, y)[231], 0) << "row " << y;
  }
}

TEST_F(JpegLoaderTest, GreyPictureLoadsAsEqualBlueGreenRed) {
  ASSERT_TRUE(Load(test_images::EncodeJpeg(8, 8, 1, TwoColours(8, 8, {30}, {220}))));
  ASSERT_EQ(surface.Width(), 8);
  ExpectNear(At(surface, 1, 4), MakeColour(30, 30, 30));
  ExpectNear(At(surface, 6, 4), MakeColour(220, 220, 220));
  for (int x = 0; x < 8; ++x) {
    const std::uint8_t* p = surface.PixelAddress(x, 0);
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
  }
}

// The library cannot turn four-component (CMYK) pictures into RGB; such a file fails
// before the Surface is touched, and nothing is written outside it.
TEST_F(JpegLoaderTest, FourComponentPictureIsRefused) {
  EXPECT_FALSE(Load(test_images::EncodeJpeg(8, 8, 4, test_images::Bytes(8 * 8 * 4, 100))));
  ExpectUnchanged();
}

TEST_F(JpegLoaderTest, DataTheDecoderRejectsBeforeThePixelsLeavesTheSurfaceAlone) {
  const test_images::Bytes jpeg =
      test_images::EncodeJpeg(16, 16, 3, TwoColours(16, 16, {1, 2, 3}, {4, 5, 6}));
  test_images::Bytes noFrame = jpeg;
  // Every start-of-frame marker (FF C0) becomes an unknown marker: no frame header.
  for (std::size_t i = 2; i + 1 < noFrame.size(); ++i) {
    if (noFrame[i] == 0xFF && noFrame[i + 1] == 0xC0) noFrame[i + 1] = 0xCF;
  }
  const std::vector<std::pair<std::string, test_images::Bytes>> cases = {
      {"empty", {}},
      {"not a jpeg", test_images::Bytes(100, 0x41)},
      {"png data", PngOfTwoByTwo()},
      {"cut inside the header", test_images::Bytes(jpeg.begin(), jpeg.begin() + 40)},
      {"unsupported frame", noFrame},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Load(bytes));
    ExpectUnchanged();
  }
  EXPECT_FALSE(surface.LoadJpeg("no such file.grk"));
  ExpectUnchanged();
}

// A header may claim any size. A progressive file is the costly one: decoding starts by
// setting aside every coefficient of the whole picture. The loader refuses what lies
// beyond the bound before that; the claims just beyond it would decode without it (the
// library completes the missing data), so the Surface shows whether it was.
TEST_F(JpegLoaderTest, HeadersClaimingPicturesBeyondTheBoundAreRefusedBeforeTheSurfaceIsMade) {
  const test_images::Bytes samples = TwoColours(16, 16, {10, 20, 30}, {200, 100, 50});
  const test_images::Bytes baseline = test_images::EncodeJpeg(16, 16, 3, samples);
  const test_images::Bytes progressive = test_images::EncodeJpeg(16, 16, 3, samples, 90, true);
  const struct {
    const char* name;
    const test_images::Bytes& jpeg;
    std::uint16_t width, height;
  } cases[] = {
      {"one pixel wider than the longest side", baseline, kMaxPictureSide + 1, 8},
      {"one pixel taller than the longest side", progressive, 8, kMaxPictureSide + 1},
      {"a row more than the pixel bound", progressive, 4096, 4097},
      {"20000 x 20000 progressive from a kilobyte", progressive, 20000, 20000},
      {"20000 x 20000 baseline", baseline, 20000, 20000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(test_images::JpegClaimingSize(c.jpeg, c.width, c.height)));
    ExpectUnchanged();
  }
}

// A progressive picture at the bound decodes within the decoder's memory limit.
TEST_F(JpegLoaderTest, AProgressiveHeaderAtTheBoundDecodes) {
  const test_images::Bytes progressive = test_images::EncodeJpeg(
      16, 16, 3, TwoColours(16, 16, {10, 20, 30}, {200, 100, 50}), 90, true);
  const std::uint16_t height = std::uint16_t(kMaxPicturePixels / kMaxPictureSide);
  EXPECT_TRUE(Load(test_images::JpegClaimingSize(progressive, kMaxPictureSide, height)));
  EXPECT_EQ(surface.Width(), std::int32_t(kMaxPictureSide));
  EXPECT_EQ(surface.Height(), std::int32_t(height));
}

// A file that ends inside the pixel data is completed by the library (with a warning):
// the picture has its full size and the rows before the cut come through.
TEST_F(JpegLoaderTest, FileCutInsideThePixelsStillGivesThePictureSize) {
  test_images::Bytes samples;
  std::uint32_t state = 777;
  for (int i = 0; i < 64 * 64 * 3; ++i) {
    state = state * 1103515245u + 12345u;
    samples.push_back(std::uint8_t(state >> 16));
  }
  for (int i = 0; i < 64 * 3; ++i) samples[i] = 180;  // a flat top row to recognise
  const test_images::Bytes jpeg = test_images::EncodeJpeg(64, 64, 3, samples);
  EXPECT_TRUE(
      Load(test_images::Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3))));
  ASSERT_EQ(surface.Width(), 64);
  ASSERT_EQ(surface.Height(), 64);
  ExpectNear(At(surface, 4, 0), MakeColour(180, 180, 180));
}

}  // namespace
