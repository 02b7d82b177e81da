// The game in folders whose names lie outside the ANSI code page: accented Latin, which
// the Japanese code page lacks, and Japanese, which the Western one lacks. Its paths reach
// the system as UTF-16 all the way, so the artwork loads, the ranking is saved and read
// again there, and no copy of a folder under a garbled name appears anywhere.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_folders.h"
#include "base/shift_jis.h"
#include "gfx/surface.h"
#include "platform/files/host_paths.h"
#include "platform/headless/headless.h"
#include "ranking/ranking_table.h"
#include "ranking/ranking_test_files.h"
#include "support/game_harness.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

// Every folder under `root` and every record file, as UTF-8 paths below it with "/".
std::set<std::string> FoldersAndRankings(const fs::path& root) {
  std::set<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory() && entry.path().filename() != "record.rck") continue;
    const std::u8string relative = fs::relative(entry.path(), root).generic_u8string();
    found.emplace(relative.begin(), relative.end());
  }
  return found;
}

std::string NameOf(const RankingEntry& entry) {
  return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

TEST(FolderNames, TheGameLoadsItsArtworkAndKeepsItsRankingInFoldersOfAnyName) {
  struct Case {
    const char* program;  // UTF-8, below the test's folder
    bool installedPlace;
    std::set<std::string> expected;
  };
  const std::string player = "Benutzer/ユーザー/AppData/Roaming/tobimeku";
  const Case cases[] = {
      {"Spiele/Äpfel/tobimeku",
       false,
       {"Spiele", "Spiele/Äpfel", "Spiele/Äpfel/tobimeku", "Spiele/Äpfel/tobimeku/res",
        "Spiele/Äpfel/tobimeku/record.rck"}},
      {"ゲーム/tobimeku",
       false,
       {"ゲーム", "ゲーム/tobimeku", "ゲーム/tobimeku/res", "ゲーム/tobimeku/record.rck"}},
      // Installed: the player's folder is made, itself named outside the code page.
      {"ゲーム/Äpfel",
       true,
       {"ゲーム", "ゲーム/Äpfel", "ゲーム/Äpfel/res", "Benutzer", "Benutzer/ユーザー",
        "Benutzer/ユーザー/AppData", "Benutzer/ユーザー/AppData/Roaming", player,
        player + "/record.rck"}},
  };
  const fs::path artwork = fs::path(TOBIMEKU_SOURCE_DIR) / "res";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TempDirectory root;
    const fs::path program = root.Path() / HostFsPath(c.program);
    const fs::path playerFolder = root.Path() / HostFsPath(player);
    fs::create_directories(program);
    fs::copy(artwork, program / "res", fs::copy_options::recursive);
    const platform::InstalledFolders folders{Utf8Of(program / "res"), Utf8Of(playerFolder),
                                             Utf8Of(program), c.installedPlace};
    const auto enter = [&] {
      headless::SetInstalledFolders(folders);
      ChooseGameFolders();
    };

    {
      GameHarness harness(GameHarness::Artwork::Absent, enter);
      EXPECT_EQ(fs::current_path(), c.installedPlace ? playerFolder : program);
      // Start-up probes every artwork file: a file it could not open is reported.
      EXPECT_FALSE(harness.StartUp().has_value());
      EXPECT_TRUE(headless::ShownMessageBoxes().empty());
      const std::string picture = HostPath(".\\res\\card_parts.grk");
      EXPECT_EQ(HostFsPath(picture), program / "res" / "card_parts.grk");
      Surface surface;
      EXPECT_TRUE(surface.LoadPng(picture.c_str()));
      EXPECT_TRUE(surface.LoadJpeg(HostPath(".\\res\\title_back.grk").c_str()));
      RankingTable& ranking = harness.TheGame().ranking;
      ranking.Insert(1, 4321, 55, 90);
      ranking.SetName(1, ShiftJis("りんご"));
      harness.EndProgram();  // saves the ranking
    }
    {
      GameHarness harness(GameHarness::Artwork::Absent, enter);
      const RankingEntry& first = harness.TheGame().ranking.entries[0];
      EXPECT_EQ(NameOf(first), ShiftJis("りんご"));
      EXPECT_EQ(first.points, 4321);
    }
    EXPECT_EQ(FoldersAndRankings(root.Path()), c.expected);
    SetArtworkFolder("");
  }
}

// The record file's own moves in such a folder: a file that is no ranking is kept aside,
// and the temporary file of an earlier save is found and cleared.
TEST(FolderNames, ASaveKeepsAsideAndClearsUpInAFolderOfAnyName) {
  TempDirectory root;
  const fs::path folder = root.Path() / HostFsPath("ゲーム Äpfel");
  fs::create_directory(folder);
  const std::string path = Utf8Of(folder / "record.rck");
  WriteBytes(folder / "record.rck", "no ranking");
  const std::string temporary = "record.rck.tmp." + std::to_string(GetCurrentProcessId()) + ".7";
  WriteBytes(folder / temporary, "half a save");
  RecordBuffer buffer;
  RankingTable table;
  table.SetDefaults();
  EXPECT_FALSE(table.Load(buffer, path));
  table.SetName(1, ShiftJis("ゲーム"));
  ASSERT_TRUE(table.Save(buffer, path));
  EXPECT_EQ(FolderContents(folder), (std::vector<std::string>{"record.rck", "record.rck.bad"}));
  EXPECT_EQ(ReadBytes(folder / "record.rck.bad"), "no ranking");
  RankingTable loaded;
  ASSERT_TRUE(loaded.Load(buffer, path));
  EXPECT_EQ(NameOf(loaded.entries[0]), ShiftJis("ゲーム"));
}

}  // namespace
