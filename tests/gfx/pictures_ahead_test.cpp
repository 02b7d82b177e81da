// PicturesAhead: a load after a decode ahead gives exactly what a plain load of the file
// gives at that moment, whatever happened to the file in between; a kept picture is handed
// out once.
#include "gfx/pictures_ahead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gfx/image_writers.h"
#include "gfx/loader_fixture.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

namespace fs = std::filesystem;

// A 3 × 2 RGB PNG of one grey level: two of them differ in every pixel, not in size.
test_images::Bytes GreyPng(std::uint16_t level) {
  test_images::PngPicture picture;
  picture.width = 3;
  picture.height = 2;
  picture.samples.assign(18, level);
  return test_images::EncodePng(picture);
}

test_images::Bytes GreyJpeg(std::uint8_t level) {
  return test_images::EncodeJpeg(8, 8, 3, test_images::Bytes(8 * 8 * 3, level));
}

// The picture a plain load of the file gives now, as a snapshot ("" when it fails).
std::string DirectLoad(const std::string& path, PictureFormat format) {
  Surface surface;
  const bool loaded =
      format == PictureFormat::Png ? surface.LoadPng(path.c_str()) : surface.LoadJpeg(path.c_str());
  return loaded ? test_pixels::Snapshot(surface) : "";
}

// The loader tests' fixture: its surface holds a picture of its own, so a failed load can
// be seen to leave it untouched.
class PicturesAheadTest : public LoaderFixture<&Surface::LoadPng> {
 protected:
  // The surface after a load: its picture, or "unchanged" when the load left it as it was.
  std::string LoadedOrUnchanged(PictureFormat format) {
    const bool loaded = ahead.Load(surface, kPath, format);
    const std::string now = test_pixels::Snapshot(surface);
    if (!loaded) return now == before ? "unchanged" : "changed by a failed load";
    return now;
  }
  // What a plain load of the file gives now, in the same terms.
  std::string PlainLoad(PictureFormat format) {
    const std::string picture = DirectLoad(kPath, format);
    return picture.empty() ? "unchanged" : picture;
  }

  const std::string kPath = "picture.grk";
  PicturesAhead ahead;
};

TEST_F(PicturesAheadTest, KeptPictureIsHandedOutOnceAsThePlainLoadWouldGiveIt) {
  for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Jpeg}) {
    SCOPED_TRACE(format == PictureFormat::Png ? "PNG" : "JPEG");
    test_images::WriteFile(kPath, format == PictureFormat::Png ? GreyPng(40) : GreyJpeg(40));
    ahead.Decode(kPath, format);
    EXPECT_TRUE(ahead.Tried(kPath));
    const std::string plain = PlainLoad(format);
    ASSERT_NE(plain, "unchanged");
    EXPECT_EQ(LoadedOrUnchanged(format), plain);
    EXPECT_FALSE(ahead.Tried(kPath));
    // The next load reads the file.
    test_images::WriteFile(kPath, format == PictureFormat::Png ? GreyPng(90) : GreyJpeg(90));
    EXPECT_EQ(LoadedOrUnchanged(format), PlainLoad(format));
    EXPECT_NE(PlainLoad(format), plain);
  }
}

// Whatever happened to the file after it was decoded, the load gives what a plain load of
// the file gives now (a failed one leaving the surface unchanged).
TEST_F(PicturesAheadTest, LoadReadsTheFileWhenTheKeptPictureCannotStandForIt) {
  struct Case {
    const char* what;
    test_images::Bytes decodedBytes;  // the file when Decode reads it, as a PNG
    std::function<void()> then;       // what happens to it before the load
    PictureFormat loadAs;
  };
  // A change of the same length with the modification time put back: only the bytes tell.
  const auto replaceUnseen = [&](const test_images::Bytes& bytes) {
    const fs::file_time_type written = fs::last_write_time(kPath);
    ASSERT_EQ(fs::file_size(kPath), bytes.size());
    test_images::WriteFile(kPath, bytes);
    fs::last_write_time(kPath, written);
  };
  const Case cases[] = {
      {"rewritten", GreyPng(40), [&] { test_images::WriteFile(kPath, GreyPng(90)); },
       PictureFormat::Png},
      {"rewritten unseen", GreyPng(40), [&] { replaceUnseen(GreyPng(41)); }, PictureFormat::Png},
      {"removed", GreyPng(40), [&] { fs::remove(kPath); }, PictureFormat::Png},
      {"loaded as the other format", GreyPng(40), [] {}, PictureFormat::Jpeg},
      {"broken when decoded, mended since",
       {0x89, 'P', 'N', 'G'},
       [&] { test_images::WriteFile(kPath, GreyPng(90)); },
       PictureFormat::Png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ahead.Clear();
    test_images::WriteFile(kPath, c.decodedBytes);
    ahead.Decode(kPath, PictureFormat::Png);
    c.then();
    const std::string plain = PlainLoad(c.loadAs);
    EXPECT_EQ(LoadedOrUnchanged(c.loadAs), plain);
    SetUp();
  }
}

TEST_F(PicturesAheadTest, WithoutDecodeOrAfterClearLoadIsAPlainLoad) {
  test_images::WriteFile(kPath, GreyPng(40));
  EXPECT_EQ(LoadedOrUnchanged(PictureFormat::Png), PlainLoad(PictureFormat::Png));

  ahead.Decode(kPath, PictureFormat::Png);
  ahead.Clear();
  EXPECT_FALSE(ahead.Tried(kPath));
  test_images::WriteFile(kPath, GreyPng(90));
  EXPECT_EQ(LoadedOrUnchanged(PictureFormat::Png), PlainLoad(PictureFormat::Png));
}

}  // namespace
