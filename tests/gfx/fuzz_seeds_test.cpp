// The seed pictures of the loader fuzz targets (fuzz/corpus/<target>/) come from the same
// writers as the loader tests. With TOBIMEKU_WRITE_FUZZ_SEEDS=1 in the environment this
// test writes them anew; it always checks that the committed seeds still load as meant,
// so that fuzzing starts from pictures that reach deep into the decoders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gfx/image_writers.h"
#include "gfx/surface.h"

namespace {

namespace fs = std::filesystem;

// The target is both the folder below the corpus and the choice of loader; "loads" is the result
// that loader has to return.
struct Seed {
  std::string target;
  std::string name;
  test_images::Bytes bytes;
  bool loads;
};

test_images::PngPicture SmallPng(int colourType, int bitDepth) {
  test_images::PngPicture picture;
  picture.width = 5;
  picture.height = 4;
  picture.colourType = colourType;
  picture.bitDepth = bitDepth;
  const int channels = test_images::ChannelsOf(colourType);
  const int maximum = (1 << std::min(bitDepth, 16)) - 1;
  // The remainder keeps each sample within the bit depth: at 4 bits the row starts 0, 5, 10, 15,
  // 4. For a palette picture it also keeps each index below the number of entries made below.
  for (int i = 0; i < 5 * 4 * channels; ++i)
    picture.samples.push_back(std::uint16_t((i * 37) % (maximum + 1)));
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < (1 << bitDepth); ++i) {
      // The components wrap at 256, so entry 29 has red 261 - 256 = 5.
      picture.palette.push_back(png_color{png_byte(i * 9), png_byte(255 - i), png_byte(i * 3)});
    }
  }
  return picture;
}

// The seeds are computed without any randomness, so the pictures going into the encoders are the
// same on every run.
std::vector<Seed> Seeds() {
  std::vector<Seed> seeds;
  const auto png = [&](const std::string& name, const test_images::PngPicture& picture,
                       bool loads) {
    seeds.push_back({"png_loader_fuzz", name, test_images::EncodePng(picture), loads});
  };
  png("grey1.png", SmallPng(PNG_COLOR_TYPE_GRAY, 1), true);
  png("grey4.png", SmallPng(PNG_COLOR_TYPE_GRAY, 4), true);
  png("grey16.png", SmallPng(PNG_COLOR_TYPE_GRAY, 16), true);
  png("palette2.png", SmallPng(PNG_COLOR_TYPE_PALETTE, 2), true);
  png("palette8.png", SmallPng(PNG_COLOR_TYPE_PALETTE, 8), true);
  png("rgb8.png", SmallPng(PNG_COLOR_TYPE_RGB, 8), true);
  png("rgb16.png", SmallPng(PNG_COLOR_TYPE_RGB, 16), true);
  png("rgba8.png", SmallPng(PNG_COLOR_TYPE_RGB_ALPHA, 8), true);
  png("grey_alpha8.png", SmallPng(PNG_COLOR_TYPE_GRAY_ALPHA, 8), false);
  test_images::PngPicture interlaced = SmallPng(PNG_COLOR_TYPE_RGB, 8);
  interlaced.interlaced = true;
  png("rgb8_interlaced.png", interlaced, true);
  test_images::PngPicture transparent = SmallPng(PNG_COLOR_TYPE_PALETTE, 4);
  // Palette entries 0 and 1 get alpha 0 and 128; the loader is expected to refuse such a picture,
  // as it is the grey one with alpha above.
  transparent.trnsAlpha = {0, 128};
  png("palette4_trns.png", transparent, false);

  const auto jpeg = [&](const std::string& name, int width, int height, int components) {
    test_images::Bytes samples;
    for (int i = 0; i < width * height * components; ++i) samples.push_back(std::uint8_t(i * 13));
    // Pictures of four components, CMYK, are encoded like the others but must be refused by the
    // loader.
    seeds.push_back({"jpeg_loader_fuzz", name,
                     test_images::EncodeJpeg(width, height, components, samples, 75),
                     components != 4});
  };
  jpeg("colour.jpg", 16, 8, 3);
  // 77 × 3 is no multiple of JPEG's 8 × 8 blocks in either direction, so the decoder has to cut
  // off padding; 9 × 9 below spills over by a single pixel each way.
  jpeg("colour77.jpg", 77, 3, 3);
  jpeg("grey.jpg", 9, 9, 1);
  jpeg("cmyk.jpg", 8, 8, 4);
  return seeds;
}

TEST(FuzzSeeds, CommittedSeedsLoadAsMeant) {
  const fs::path corpus = fs::path(TOBIMEKU_SOURCE_DIR) / "fuzz" / "corpus";
  const char* write = std::getenv("TOBIMEKU_WRITE_FUZZ_SEEDS");
  for (const Seed& seed : Seeds()) {
    SCOPED_TRACE(seed.target + "/" + seed.name);
    const fs::path path = corpus / seed.target / seed.name;
    // The null check has to come first, because a std::string cannot be built from a null pointer.
    // Values other than "1" write nothing.
    if (write && std::string(write) == "1") {
      fs::create_directories(path.parent_path());
      test_images::WriteFile(path, seed.bytes);
    }
    // A missing seed ends the whole test here, leaving the seeds after it unchecked, whereas a
    // wrong load result below lets the loop go on.
    ASSERT_TRUE(fs::exists(path));
    Surface surface;
    const bool loaded = seed.target == "png_loader_fuzz" ? surface.LoadPng(path.string().c_str())
                                                         : surface.LoadJpeg(path.string().c_str());
    EXPECT_EQ(loaded, seed.loads);
  }
}

}  // namespace
