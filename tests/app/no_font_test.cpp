// Start-up on a machine without a Japanese font: the game says so, in Japanese and in
// English (a player without the font may see the Japanese line as boxes), and ends with
// 0. Here fontconfig is given a configuration without any font folder; the Windows font
// lookup reads the system's font folder, which a test cannot empty.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/game_harness.h"

namespace {

// fontconfig with a configuration of no fonts for as long as it lives.
class NoFonts {
 public:
  explicit NoFonts(const std::filesystem::path& folder) {
    if (const char* given = std::getenv("FONTCONFIG_FILE")) previous = given;
    const std::filesystem::path file = folder / "no-fonts.conf";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    reloaded = FcInitReinitialize();
  }
  ~NoFonts() {
    if (previous) {
      setenv("FONTCONFIG_FILE", previous->c_str(), 1);
    } else {
      unsetenv("FONTCONFIG_FILE");
    }
    FcInitReinitialize();
  }
  NoFonts(const NoFonts&) = delete;
  NoFonts& operator=(const NoFonts&) = delete;

  bool reloaded = false;

 private:
  std::optional<std::string> previous;
};

TEST(StartUpWithoutFont, TheGameSaysSoInJapaneseAndEnglishAndEndsWithZero) {
  GameHarness harness;
  NoFonts noFonts(harness.Directory().Path());
  ASSERT_TRUE(noFonts.reloaded);
  EXPECT_EQ(harness.StartUp(), std::optional<int>(0));
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.caption, "トビメク");
  EXPECT_EQ(box.text,
            "ゴシックフォントが見つかりませんでした！\n終了します。\n\n"
            "No Japanese gothic font was found. The game will now close.");
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
}

}  // namespace
#endif
