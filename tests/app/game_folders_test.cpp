// Where the game works: the folder it was started in when that holds the artwork, else an
// installed game's own folder with "res" leading to the installed artwork; a game whose
// program has a folder of its own (Windows) beside its program when that is a portable
// copy's writable folder, else in the player's folder.
#include "app/game_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
        platform::InstalledFolders{installedArtwork.string(), playerFolder.string(), {}, false});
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

// The folder checks the game was given and what they answered.
std::vector<std::string> g_checkedFolders;
bool g_writable = true;
bool RecordedCheck(const std::string& folder) {
  g_checkedFolders.push_back(folder);
  return g_writable;
}

// A game that carries its artwork beside its program (the Windows layout), started from
// another folder, or from the program's folder itself as the installer's shortcut does.
TEST_F(GameFolders, AProgramsOwnFolderIsWorkedInOnlyWhenItIsAWritablePortableCopy) {
  const fs::path program = started.Path() / "Games/tobimeku";
  struct Case {
    const char* name;
    bool installedPlace;
    bool writable;
    bool startedInProgramFolder;
    bool expectBesideProgram;
  };
  const Case cases[] = {
      {"a portable copy in a writable folder", false, true, false, true},
      {"a portable copy started in its own folder", false, true, true, true},
      {"a copy in a folder the player may not write", false, false, false, false},
      {"an installed game", true, true, false, false},
      {"an installed game started in its own folder, which holds res", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(program / "res");
    std::ofstream(program / "res" / "card_parts.grk") << "beside the program";
    fs::current_path(c.startedInProgramFolder ? program : started.Path());
    headless::SetInstalledFolders(platform::InstalledFolders{
        (program / "res").string(), playerFolder.string(), program.string(), c.installedPlace});
    g_checkedFolders.clear();
    g_writable = c.writable;

    ChooseGameFolders(RecordedCheck);

    const fs::path expected = c.expectBesideProgram ? program : playerFolder;
    EXPECT_EQ(fs::current_path(), expected);
    EXPECT_EQ(fs::exists(playerFolder), !c.expectBesideProgram);
    // The artwork beside the program, whichever folder the game works in.
    EXPECT_EQ(HostPath(".\\res\\card_parts.grk"), (program / "res" / "card_parts.grk").string());
    EXPECT_TRUE(PathExists(".\\RES\\card_parts.grk", false));
    EXPECT_EQ(HostPath(".\\record.rck"), "record.rck");
    // Where installed programs go, no answer could make the folder the game's.
    EXPECT_EQ(g_checkedFolders,
              c.installedPlace ? std::vector<std::string>{} : std::vector{program.string()});

    fs::current_path(started.Path());
    fs::remove_all(started.Path() / "data");
  }
}

TEST_F(GameFolders, AnUnmakeablePlayersFolderLeavesTheGameBesideItsProgram) {
  const fs::path program = started.Path() / "Program Files/tobimeku";
  fs::create_directories(program / "res");
  std::ofstream(started.Path() / "data") << "a file where the folder should go";
  headless::SetInstalledFolders(platform::InstalledFolders{
      (program / "res").string(), playerFolder.string(), program.string(), true});
  ChooseGameFolders(RecordedCheck);
  EXPECT_EQ(fs::current_path(), program);
  EXPECT_TRUE(PathExists("RES", true));
}

// The check the game makes by default: a file made and removed again, since only trying
// tells whether a folder takes files.
TEST(FolderWritable, OnlyAFolderThatTakesANewFileCountsAndTheTrialLeavesNothing) {
  TempDirectory temp;
  EXPECT_TRUE(CanCreateFilesIn(temp.Path().string()));
  EXPECT_TRUE(fs::is_empty(temp.Path()));
  EXPECT_FALSE(CanCreateFilesIn((temp.Path() / "missing").string()));
  std::ofstream(temp.Path() / "file") << "not a folder";
  EXPECT_FALSE(CanCreateFilesIn((temp.Path() / "file").string()));
}

// A folder even an administrator (root) may not make files in: the kernel's /sys, which
// Wine shows as Z:\sys. The mode bits of a folder of the test's own would not stop root.
TEST(FolderWritable, AFolderNobodyMayWriteDoesNotCount) {
#ifdef _WIN32
  const std::string folder = "Z:\\sys";
#else
  const std::string folder = "/sys";
#endif
  // A build's chroot may hold /sys as a plain empty folder, without the kernel's behind it.
  std::error_code error;
  if (!fs::is_directory(HostFsPath(folder) / "kernel", error))
    GTEST_SKIP() << "no kernel's " << folder << " here";
  EXPECT_FALSE(CanCreateFilesIn(folder));
}

}  // namespace
