// Where the game works: the folder it was started in when that holds the artwork, else an
// installed game's own folder with "res" leading to the installed artwork.
#include "app/game_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/host_paths.h"
#include "platform/headless/headless.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

class GameFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    fs::create_directories(installedArtwork);
    std::ofstream(installedArtwork / "card_parts.grk") << "installed";
  }
  void TearDown() override {
    SetArtworkFolder("");
    headless::Reset();
  }
  void Install() {
    headless::SetInstalledFolders(
        platform::InstalledFolders{installedArtwork.string(), playerFolder.string()});
  }

  TempDirectory started;
  const fs::path installedArtwork = started.Path() / "prefix/share/tobimeku/res";
  const fs::path playerFolder = started.Path() / "data/tobimeku";
};

TEST_F(GameFolders, AFolderWithTheArtworkIsKeptEvenWhenInstalled) {
  fs::create_directory(started.Path() / "Res");
  Install();
  ChooseGameFolders();
  EXPECT_EQ(fs::current_path(), started.Path());
#ifdef _WIN32
  // The file system ignores case there: the name as given reaches the folder.
  EXPECT_EQ(HostPath(".\\res\\card_parts.grk"), "res\\card_parts.grk");
#else
  EXPECT_EQ(HostPath(".\\res\\card_parts.grk"), "Res/card_parts.grk");
#endif
  EXPECT_FALSE(fs::exists(playerFolder));
}

TEST_F(GameFolders, AnInstalledGameWorksInThePlayersFolderWithTheInstalledArtwork) {
  Install();
  ChooseGameFolders();
  EXPECT_EQ(fs::current_path(), playerFolder);
  EXPECT_TRUE(PathExists("RES", true));
  EXPECT_TRUE(PathExists(".\\res\\card_parts.grk", false));
  EXPECT_EQ(HostPath(".\\RES\\card_parts.grk"), (installedArtwork / "card_parts.grk").string());
  // Only the leading "res" leads to the installed artwork; the ranking stays here.
  EXPECT_EQ(HostPath(".\\record.rck"), "record.rck");
  EXPECT_EQ(HostPath(".\\other\\res"), (fs::path("other") / "res").string());
}

TEST_F(GameFolders, WithoutArtworkAnywhereTheGameStaysForTheStartUpError) {
  ChooseGameFolders();
  EXPECT_EQ(fs::current_path(), started.Path());
  EXPECT_FALSE(PathExists("RES", true));
}

TEST_F(GameFolders, AnUnmakeablePlayersFolderLeavesTheGameWhereItWasWithTheArtwork) {
  std::ofstream(started.Path() / "data") << "a file where the folder should go";
  Install();
  ChooseGameFolders();
  EXPECT_EQ(fs::current_path(), started.Path());
  EXPECT_TRUE(PathExists(".\\res\\card_parts.grk", false));
}

}  // namespace
