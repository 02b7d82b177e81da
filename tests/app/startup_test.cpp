// Start-up, the window and its menu on the headless backend.
#include <gtest/gtest.h>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/artwork_files.h"
#include "gfx/image_writers.h"
#include "support/game_harness.h"

namespace fs = std::filesystem;

namespace {

const char* const kArtworkNames[] = {"card_parts.grk",    "presents_logo.grk", "presents_name.grk",
                                     "torvane_frame.grk", "title_back.grk",    "title_end.grk",
                                     "title_logo.grk",    "title_ranking.grk", "title_lumeri.grk"};

const char* const kArtworkList =
    "ゲームを起動するために必要な RESフォルダ、又はその中のファイルが足りません！\n"
    "起動には以下のファイルが必要です...\n\n"
    "card_parts.grk\npresents_logo.grk\npresents_name.grk\ntorvane_frame.grk\n"
    "title_back.grk\ntitle_end.grk\ntitle_logo.grk\ntitle_ranking.grk\ntitle_lumeri.grk\n\n";
const char* const kClosingLine = "プログラムを終了します。";

const std::string kStartupError = std::string(kArtworkList) + kClosingLine;

// The same error for a file that is there but cannot be used: it is named before the
// closing line.
std::string StartupErrorNaming(const std::string& name) {
  return kArtworkList + name + " は壊れているか、形式か大きさが違います。\n" + kClosingLine;
}

void ExpectStartupError(const std::string& text = kStartupError) {
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.caption, "トビメク- 起動エラー");
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
  EXPECT_FALSE(headless::WindowVisible());
}

}  // namespace

TEST(StartUp, MissingArtworkShowsTheErrorAndEndsWithZero) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& root);
  };
  const Case cases[] = {
      {"no res folder", [](const fs::path&) {}},
      {"RES is a file", [](const fs::path& root) { std::ofstream(root / "RES") << "x"; }},
      {"one file missing",
       [](const fs::path& root) {
         fs::create_directory(root / "res");
         for (const char* name : kArtworkNames) std::ofstream(root / "res" / name) << "x";
         fs::remove(root / "res" / "title_lumeri.grk");
       }},
      {"a required file is a folder",
       [](const fs::path& root) {
         fs::create_directory(root / "res");
         for (const char* name : kArtworkNames) std::ofstream(root / "res" / name) << "x";
         fs::remove(root / "res" / "title_end.grk");
         fs::create_directory(root / "res" / "title_end.grk");
       }},
      {"the real artwork with one file missing",
       [](const fs::path& root) {
         fs::copy(fs::path(TOBIMEKU_SOURCE_DIR) / "res", root / "res", fs::copy_options::recursive);
         fs::remove(root / "res" / "card_parts.grk");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness harness(GameHarness::Artwork::Absent);
    c.prepare(harness.Directory().Path());
    std::optional<int> exitCode = harness.StartUp();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    ExpectStartupError();
  }
}

namespace {

using test_images::Bytes;

Bytes ProjectArtwork(const char* name) {
  return test_images::ReadFile(fs::path(TOBIMEKU_SOURCE_DIR) / "res" / name);
}

// A picture of the file's own format that loads, of the given size.
Bytes PictureOfSize(PictureFormat format, int width, int height) {
  if (format == PictureFormat::Jpeg) {
    return test_images::EncodeJpeg(width, height, 3, Bytes(std::size_t(width) * height * 3, 90));
  }
  test_images::PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.samples.assign(std::size_t(width) * height * 3, 90);
  return test_images::EncodePng(picture);
}

// A size the drawing code cannot use for the file: one pixel too few when the contract
// asks for more than a pixel, otherwise one cell wider than the widest it allows.
PictureSize WrongSizeFor(const ArtworkFile& file) {
  if (file.minCell.width > 1) return {file.minCell.width * file.columns - 1, 1};
  if (file.columns > 1 || file.rows > 1) return {1, 1};
  return {(file.maxCell.width + 1) * file.columns, file.minCell.height * file.rows};
}

// The file's own bytes cut inside the header: PNG within IHDR, JPEG at its frame header.
Bytes CutInsideTheHeader(const Bytes& bytes, PictureFormat format) {
  if (format == PictureFormat::Png) return Bytes(bytes.begin(), bytes.begin() + 20);
  const std::size_t frameHeader = test_images::JpegFrameHeaderOffset(bytes);
  return Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(frameHeader + 6));
}

struct BrokenKind {
  const char* name;
  std::function<Bytes(const ArtworkFile&)> make;
};

const BrokenKind kBrokenKinds[] = {
    {"empty", [](const ArtworkFile&) { return Bytes{}; }},
    {"garbage",
     [](const ArtworkFile&) {
       Bytes bytes(600);
       std::uint32_t state = 99;
       for (std::uint8_t& byte : bytes) byte = std::uint8_t((state = state * 69069u + 1u) >> 24);
       return bytes;
     }},
    {"truncated header",
     [](const ArtworkFile& file) {
       return CutInsideTheHeader(ProjectArtwork(file.name), file.format);
     }},
    {"wrong format",  // the other format's picture, of a size that would fit
     [](const ArtworkFile& file) {
       const PictureFormat other =
           file.format == PictureFormat::Png ? PictureFormat::Jpeg : PictureFormat::Png;
       return PictureOfSize(other, file.minCell.width * file.columns,
                            file.minCell.height * file.rows);
     }},
    {"wrong size",
     [](const ArtworkFile& file) {
       const PictureSize size = WrongSizeFor(file);
       return PictureOfSize(file.format, size.width, size.height);
     }},
    {"huge claim",
     [](const ArtworkFile& file) {
       if (file.format == PictureFormat::Png) {
         return test_images::PngClaimingSize(ProjectArtwork(file.name), 26000, 26000);
       }
       // Progressive: decoding would begin by setting aside the whole picture's coefficients.
       const Bytes progressive =
           test_images::EncodeJpeg(16, 16, 3, Bytes(16 * 16 * 3, 90), 90, true);
       return test_images::JpegClaimingSize(progressive, 20000, 20000);
     }},
};

}  // namespace

// Every slot, every way a file can be there and still be useless: the start-up error
// names the file and the game ends before its window shows. Only headers are read, so a
// file claiming a huge picture costs nothing.
TEST(StartUp, BrokenArtworkShowsTheErrorNamingTheFile) {
  for (const ArtworkFile& file : kArtworkFiles) {
    for (const BrokenKind& kind : kBrokenKinds) {
      SCOPED_TRACE(std::string(file.name) + ": " + kind.name);
      GameHarness harness;
      test_images::WriteFile(harness.Directory().Path() / "res" / file.name, kind.make(file));
      std::optional<int> exitCode = harness.StartUp();
      ASSERT_TRUE(exitCode.has_value());
      EXPECT_EQ(*exitCode, 0);
      ExpectStartupError(StartupErrorNaming(file.name));
      // Nothing was decoded: no artwork slot holds a picture.
      for (const Surface* slot : {&harness.TheGame().art1, &harness.TheGame().art2,
                                  &harness.TheGame().art3, &harness.TheGame().art4}) {
        EXPECT_FALSE(slot->Bitmap());
      }
    }
  }
}

// The browser's file system has no pipes, sockets or devices, and Windows puts none in a
// folder.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
namespace {

bool MakeSocket(const fs::path& at) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Relative to the working directory, which is the harness's folder: a short path.
  const std::string relative = fs::relative(at).string();
  if (descriptor < 0 || relative.size() >= sizeof address.sun_path) return false;
  relative.copy(address.sun_path, relative.size());
  const bool bound =
      ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(descriptor);  // the socket's name stays; nobody listens
  return bound;
}

}  // namespace

// Something that is no file where an artwork file should be: a pipe nobody writes to, a
// socket, a device. The check opens nothing that could wait on it, so the start-up error
// names the file at once.
TEST(StartUp, APipeSocketOrDeviceInPlaceOfArtworkIsNamedAtOnce) {
  const struct {
    const char* name;
    bool (*make)(const fs::path& at);
    // Only root may make a device, and only where the file system allows devices: elsewhere
    // the case is said to be left out.
    bool mayBeRefused;
  } kinds[] = {
      {"a FIFO", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0644) == 0; }, false},
      {"a socket", MakeSocket, false},
      // The null device's numbers: reading it ends at once, should anything read it.
      {"a device",
       [](const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
       true},
  };
  for (const ArtworkFile& file : kArtworkFiles) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(file.name) + ": " + kind.name);
      GameHarness harness;
      const fs::path at = harness.Directory().Path() / "res" / file.name;
      fs::remove(at);
      if (!kind.make(at)) {
        ASSERT_TRUE(kind.mayBeRefused) << "could not make " << kind.name;
        std::printf("%s: %s could not be made here; not tried\n", file.name, kind.name);
        continue;
      }
      const auto startedAt = std::chrono::steady_clock::now();
      std::optional<int> exitCode = harness.StartUp();
      EXPECT_LT(std::chrono::steady_clock::now() - startedAt, std::chrono::seconds(1));
      ASSERT_TRUE(exitCode.has_value());
      EXPECT_EQ(*exitCode, 0);
      ExpectStartupError(StartupErrorNaming(file.name));
    }
  }
}
#endif

// A missing file is reported as missing even when another file is broken as well.
TEST(StartUp, AMissingFileIsReportedBeforeABrokenOne) {
  GameHarness harness;
  const fs::path res = harness.Directory().Path() / "res";
  test_images::WriteFile(res / "card_parts.grk", {});
  fs::remove(res / "title_lumeri.grk");
  ASSERT_TRUE(harness.StartUp().has_value());
  ExpectStartupError();
}

// The contracts with the sizes the drawing code works with: regions copied out of the
// picture, whole-screen pictures and pictures drawn at fixed places.
TEST(ArtworkFiles, SizesTheGameCanAndCannotUse) {
  auto fileNamed = [](std::string_view name) -> const ArtworkFile& {
    for (const ArtworkFile& file : kArtworkFiles) {
      if (file.name == name) return file;
    }
    throw std::invalid_argument(std::string(name));
  };
  const struct {
    const char* name;
    PictureSize size;
    bool usable;
  } cases[] = {
      {"card_parts.grk", {80, 272}, true},       // pips of four suits, the back's last row
      {"card_parts.grk", {79, 272}, false},      // the fourth suit's pips cut
      {"card_parts.grk", {80, 271}, false},      // the back's last row missing
      {"card_parts.grk", {4000, 4000}, true},    // more than needed is no harm
      {"presents_logo.grk", {80, 1440}, true},   // 24 frames of 80×60
      {"presents_logo.grk", {80, 1439}, false},  // the last frame cut
      {"presents_name.grk", {1, 1}, true},       // drawn whole, any size that fits
      {"presents_name.grk", {440, 290}, true},   // to the screen's edge from (200, 190)
      {"presents_name.grk", {441, 10}, false},  {"presents_name.grk", {10, 291}, false},
      {"torvane_frame.grk", {800, 600}, true},  // the whole table
      {"torvane_frame.grk", {800, 599}, false}, {"torvane_frame.grk", {801, 600}, false},
      {"title_back.grk", {640, 480}, true},  // the whole title screen
      {"title_back.grk", {1, 1}, false},        {"title_back.grk", {640, 481}, false},
      {"title_logo.grk", {2, 1}, true},       // art | mask of one pixel each
      {"title_logo.grk", {1, 1}, false},      // no room for the mask
      {"title_logo.grk", {1056, 125}, true},  // ends at the screen's right, above y 150
      {"title_logo.grk", {1058, 125}, false},   {"title_logo.grk", {1056, 126}, false},
      {"title_lumeri.grk", {2, 3}, true},        // three looks of art | mask
      {"title_lumeri.grk", {1, 1}, false},       // no button at all
      {"title_lumeri.grk", {2, 2}, false},       // a look missing
      {"title_ranking.grk", {941, 302}, true},   // cells of 470×100 (integer division)
      {"title_ranking.grk", {942, 300}, false},  // past the screen's right edge
      {"title_end.grk", {940, 303}, false},      // over the next button's place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size.width) + "x" +
                 std::to_string(c.size.height));
    EXPECT_EQ(FitsArtworkFile(fileNamed(c.name), c.size), c.usable);
  }
}

// The committed pictures pass the check: the game starts with them.
class StartedGame : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(harness.StartUp().has_value()); }
  GameHarness harness;
};

TEST_F(StartedGame, OpensA640By480WindowWithTitleMenuAndFont) {
  EXPECT_TRUE(headless::WindowVisible());
  EXPECT_EQ(headless::WindowTitle(), "トビメク");
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{640, 480}));
  const Rect frame = headless::WindowFrame();
  EXPECT_EQ((frame.left + frame.right) / 2, 1920 / 2);
  EXPECT_EQ((frame.top + frame.bottom) / 2, 1080 / 2);
  EXPECT_TRUE(headless::MenuItemEnabled(kCommandAbout));
  EXPECT_TRUE(headless::MenuItemEnabled(kCommandQuit));
  // The presents scene, whose first step runs while the window is created, greys the
  // title command: it is for leaving a game.
  EXPECT_FALSE(headless::MenuItemEnabled(kCommandMenu));
  Surface& frameBuffer = harness.FrameBuffer();
  EXPECT_EQ(harness.TheGame().frameBuffer, &frameBuffer);
  EXPECT_EQ(frameBuffer.Width(), 640);
  EXPECT_EQ(frameBuffer.Height(), 480);
  EXPECT_EQ(frameBuffer.BitCount(), 24);
  EXPECT_NE(frameBuffer.CurrentFont(), nullptr);
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(StartedGame, FirstIdlePassEntersThePresentsScene) {
  EXPECT_EQ(harness.TheGame().sceneId, SceneBoot);
  headless::Advance(10);
  EXPECT_EQ(harness.TheGame().sceneId, ScenePresents);
}

TEST_F(StartedGame, MenuCommandGoesToTheTitlesFirstStep) {
  Game& game = harness.TheGame();
  game.sceneId = SceneGame;
  game.sceneStep = 5;
  harness.App().OnMenuCommand(kCommandMenu);
  EXPECT_EQ(game.sceneId, SceneTitle);
  EXPECT_EQ(game.sceneStep, 0);
}

TEST_F(StartedGame, CloseAnsweredNoChangesNothingAndYesEndsWithZero) {
  headless::AnswerNextMessageBox(platform::MessageAnswer::No);
  headless::PostCloseRequest();
  headless::Advance(10);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(headless::ShownMessageBoxes()[0].text, "終了しますか？");
  EXPECT_EQ(headless::ShownMessageBoxes()[0].caption, "トビメク");
  EXPECT_EQ(headless::ShownMessageBoxes()[0].icon, platform::MessageIcon::Question);
  EXPECT_EQ(headless::ShownMessageBoxes()[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_TRUE(headless::WindowVisible());
  EXPECT_FALSE(headless::QuitCalled());

  headless::AnswerNextMessageBox(platform::MessageAnswer::Yes);
  headless::PostMenuCommand(kCommandQuit);
  headless::Advance(10);
  EXPECT_EQ(headless::ShownMessageBoxes().size(), 2u);
  EXPECT_FALSE(headless::WindowExists());
  EXPECT_TRUE(headless::QuitCalled());
  EXPECT_EQ(headless::ExitCode(), 0);
}

TEST_F(StartedGame, AboutBoxNamesTheGameAndItsLibraries) {
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  headless::PostMenuCommand(kCommandAbout);
  headless::Advance(10);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.caption, "バージョン情報");
  EXPECT_EQ(box.icon, platform::MessageIcon::Information);
  EXPECT_TRUE(box.text.starts_with("トビメク\nver1.0\n\n"));
  EXPECT_NE(box.text.find("\n\n<<ライブラリ情報>>\n\nJPEG読込・保存ライブラリ\n "),
            std::string::npos);
  EXPECT_NE(box.text.find("\nPNG読込・保存ライブラリ\n "), std::string::npos);
}
