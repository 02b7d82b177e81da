// PicturesAhead: a picture decoded ahead is what the load would have read, handed out once,
// and never when the file is not what was decoded.
#include "gfx/pictures_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "gfx/image_writers.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"
#include "support/temp_directory.h"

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

class PicturesAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.Create(4, 4, 24));
    test_pixels::FillPattern(surface, 5);
    before = test_pixels::Snapshot(surface);
  }
  // The file replaced by other bytes of the same length, its modification time put back:
  // a change the stamp cannot see, so what a load gives shows where it came from.
  void ReplaceUnseen(const test_images::Bytes& bytes) {
    const fs::file_time_type written = fs::last_write_time(kPath);
    ASSERT_EQ(fs::file_size(kPath), bytes.size());
    test_images::WriteFile(kPath, bytes);
    fs::last_write_time(kPath, written);
  }
  // The surface after a load: its picture, or "unchanged" when the load left it as it was.
  std::string LoadedOrUnchanged(PictureFormat format) {
    const bool loaded = ahead.Load(surface, kPath, format);
    const std::string now = test_pixels::Snapshot(surface);
    if (!loaded) return now == before ? "unchanged" : "changed by a failed load";
    return now;
  }

  const std::string kPath = "picture.grk";
  TempDirectory directory;
  PicturesAhead ahead;
  Surface surface;
  std::string before;
};

TEST_F(PicturesAheadTest, KeptPictureIsTheFileAsDecodedAndHandedOutOnce) {
  for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Jpeg}) {
    SCOPED_TRACE(format == PictureFormat::Png ? "PNG" : "JPEG");
    const auto bytesOf = [&](std::uint8_t level) {
      return format == PictureFormat::Png ? GreyPng(level) : GreyJpeg(level);
    };
    test_images::WriteFile(kPath, bytesOf(40));
    const std::string decoded = DirectLoad(kPath, format);
    ASSERT_NE(decoded, "");

    ahead.Decode(kPath, format);
    EXPECT_TRUE(ahead.Tried(kPath));
    ReplaceUnseen(bytesOf(41));
    const std::string replaced = DirectLoad(kPath, format);
    ASSERT_NE(replaced, decoded);

    // The first load is the kept picture; it is gone after that, and the next load reads
    // the file.
    EXPECT_EQ(LoadedOrUnchanged(format), decoded);
    EXPECT_FALSE(ahead.Tried(kPath));
    EXPECT_EQ(LoadedOrUnchanged(format), replaced);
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
  const auto putTimeBack = [&](const test_images::Bytes& bytes) {
    const fs::file_time_type written = fs::last_write_time(kPath);
    test_images::WriteFile(kPath, bytes);
    fs::last_write_time(kPath, written);
  };
  test_images::Bytes grown = GreyPng(90);
  grown.push_back(0);
  const Case cases[] = {
      {"rewritten later",
       GreyPng(40),
       [&] {
         test_images::WriteFile(kPath, GreyPng(90));
         fs::last_write_time(kPath, fs::last_write_time(kPath) + std::chrono::seconds(5));
       },
       PictureFormat::Png},
      {"grown, with its time put back", GreyPng(40), [&] { putTimeBack(grown); },
       PictureFormat::Png},
      {"removed", GreyPng(40), [&] { fs::remove(kPath); }, PictureFormat::Png},
      {"loaded as the other format", GreyPng(40), [] {}, PictureFormat::Jpeg},
      {"broken when decoded, mended since", {0x89, 'P', 'N', 'G'},
       [&] { test_images::WriteFile(kPath, GreyPng(90)); }, PictureFormat::Png},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ahead.Clear();
    test_images::WriteFile(kPath, c.decodedBytes);
    ahead.Decode(kPath, PictureFormat::Png);
    c.then();
    const std::string plain = DirectLoad(kPath, c.loadAs);
    EXPECT_EQ(LoadedOrUnchanged(c.loadAs), plain.empty() ? "unchanged" : plain);
    SetUp();
  }
}

TEST_F(PicturesAheadTest, WithoutDecodeOrAfterClearLoadIsAPlainLoad) {
  test_images::WriteFile(kPath, GreyPng(40));
  const std::string first = DirectLoad(kPath, PictureFormat::Png);
  EXPECT_EQ(LoadedOrUnchanged(PictureFormat::Png), first);

  ahead.Decode(kPath, PictureFormat::Png);
  ahead.Clear();
  EXPECT_FALSE(ahead.Tried(kPath));
  ReplaceUnseen(GreyPng(41));
  EXPECT_EQ(LoadedOrUnchanged(PictureFormat::Png), DirectLoad(kPath, PictureFormat::Png));
}

}  // namespace
