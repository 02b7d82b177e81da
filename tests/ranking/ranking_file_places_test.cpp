// Whatever lies at the record file's place when the game starts and ends, nothing the player
// had is destroyed: a file that does not load, or a ranking the game did not read, is kept
// aside, a file the player may not read or write is left as it is (and the failed save is
// shown), a link keeps working, and the game's own file in a folder the player may not write
// is still saved.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "ranking/ranking_table.h"
#include "ranking_test_files.h"
#include "scenes/title_scene_driver.h"
#include "support/record_file_places.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

fs::perms PermissionsOf(const fs::path& path) {
  return fs::status(path).permissions() & fs::perms::mask;
}

void WriteFile(const fs::path& path, const std::string& bytes, fs::perms permissions) {
  WriteBytes(path, bytes);
  fs::permissions(path, permissions);
}

TEST(RecordFilePlaces, AsAnyUser) {
  const Place places[] = {
      {"no file", [] {}, false, true, "record.rck", {"record.rck"}, nullptr},
      {"a record file keeps its permissions",
       [] { WriteFile("record.rck", kOldFile, fs::perms(0640)); },
       true,
       true,
       "record.rck",
       {"record.rck"},
       [] { EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0640)); }},
      {"an empty file holds nothing to keep",
       [] { WriteBytes("record.rck", ""); },
       false,
       true,
       "record.rck",
       {"record.rck"},
       nullptr},
      {"damaged header",
       [] { WriteFile("record.rck", kDamagedFile, fs::perms(0600)); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] {
         EXPECT_EQ(ReadBytes("record.rck.bad"), kDamagedFile);
         EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0600));
       }},
      {"unscrambled copy",
       [] { WriteBytes("record.rck", kOldText + '\0'); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { EXPECT_EQ(ReadBytes("record.rck.bad"), kOldText + '\0'); }},
      {"kept names are numbered",
       [] {
         WriteBytes("record.rck", kDamagedFile);
         WriteBytes("record.rck.bad", "first");
         WriteBytes("record.rck.bad.1", "second");
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad", "record.rck.bad.1", "record.rck.bad.2"},
       [] {
         EXPECT_EQ(ReadBytes("record.rck.bad"), "first");
         EXPECT_EQ(ReadBytes("record.rck.bad.1"), "second");
         EXPECT_EQ(ReadBytes("record.rck.bad.2"), kDamagedFile);
       }},
      {"oversized file",
       [] { WriteBytes("record.rck", kOldFile + std::string(64 * 1024, 'x')); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] {
         // Compared as a whole without printing 64 KiB on a failure.
         EXPECT_TRUE(ReadBytes("record.rck.bad") == kOldFile + std::string(64 * 1024, 'x'));
       }},
#ifndef __EMSCRIPTEN__  // the WebAssembly runtime's truncate takes sizes below 2 GiB only
      {"a 4 GiB file is not read",
       [] {
         WriteBytes("record.rck", kOldFile);
         fs::resize_file("record.rck", kHugeFileSize);
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectHugeRecordFile("record.rck.bad"); }},
#endif
      {"a folder",
       [] {
         fs::create_directory("record.rck");
         WriteBytes("record.rck/inside", "x");
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { EXPECT_EQ(ReadBytes("record.rck.bad/inside"), "x"); }},
#ifndef __EMSCRIPTEN__  // the WebAssembly runtime has no named pipes
      {"a named pipe",
       [] { ASSERT_EQ(::mkfifo("record.rck", 0644), 0); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { EXPECT_TRUE(fs::is_fifo("record.rck.bad")); }},
#endif
      {"a link to a record file",
       [] {
         fs::create_directory("data");
         WriteFile("data/real.rck", kOldFile, fs::perms(0600));
         fs::create_symlink("data/real.rck", "record.rck");
       },
       true,
       true,
       "data/real.rck",
       {"data", "record.rck"},
       [] {
         EXPECT_EQ(fs::read_symlink("record.rck"), "data/real.rck");
         EXPECT_EQ(FolderContents("data"), std::vector<std::string>{"real.rck"});
         EXPECT_EQ(PermissionsOf("data/real.rck"), fs::perms(0600));
       }},
      {"a link to a file still to be made",
       [] {
         fs::create_directory("data");
         fs::create_symlink("data/real.rck", "record.rck");
       },
       false,
       true,
       "data/real.rck",
       {"data", "record.rck"},
       [] { EXPECT_EQ(FolderContents("data"), std::vector<std::string>{"real.rck"}); }},
      {"a link to a damaged file",
       [] {
         fs::create_directory("data");
         WriteBytes("data/real.rck", kDamagedFile);
         fs::create_symlink(fs::absolute("data/real.rck"), "record.rck");
       },
       false,
       true,
       "data/real.rck",
       {"data", "record.rck"},
       [] {
         EXPECT_TRUE(fs::is_symlink("record.rck"));
         EXPECT_EQ(FolderContents("data"), (std::vector<std::string>{"real.rck", "real.rck.bad"}));
         EXPECT_EQ(ReadBytes("data/real.rck.bad"), kDamagedFile);
       }},
      {"a link to a folder is no record file to move",
       [] {
         fs::create_directory("data");
         fs::create_directory_symlink("data", "record.rck");
       },
       false,
       false,
       nullptr,
       {"data", "record.rck"},
       [] { EXPECT_TRUE(fs::is_empty("data")); }},
      {"a link to a device",
       [] { fs::create_symlink("/dev/null", "record.rck"); },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
      {"a ranking another program writes over the record file while the game runs",
       [] { WriteFile("record.rck", kOldFile, fs::perms(0640)); },
       true,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] {
         EXPECT_EQ(ReadBytes("record.rck.bad"), kOtherFile);
         EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0640));
       },
       [] { WriteBytes("record.rck", kOtherFile); }},
      {"a ranking put where there was none while the game runs",
       [] {},
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { EXPECT_EQ(ReadBytes("record.rck.bad"), kOtherFile); },
       [] { WriteBytes("record.rck", kOtherFile); }},
      {"a damaged file the player mends while the game runs",
       [] { WriteBytes("record.rck", kDamagedFile); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { EXPECT_EQ(ReadBytes("record.rck.bad"), kOtherFile); },
       [] { WriteBytes("record.rck", kOtherFile); }},
      {"the ranking the game read, put in place again while it runs",
       [] { WriteBytes("record.rck", kOldFile); },
       true,
       true,
       "record.rck",
       {"record.rck"},
       nullptr,
       [] {
         fs::remove("record.rck");
         WriteBytes("record.rck", kOldFile);
       }},
  };
  for (const Place& place : places) RunGame(place);
}

// Root may read and write any file, so places that hang on permissions only mean something
// to an ordinary player. The test "ranking_files_unprivileged" runs them as one: true when
// this run is root and the test is to be skipped (a failure when that run is still root).
bool RunningAsRoot() {
  if (::geteuid() != 0) return false;
  EXPECT_EQ(std::getenv("TOBIMEKU_UNPRIVILEGED_RUN"), nullptr)
      << "the unprivileged run is still root";
  return true;
}

// A folder the player may read but not write (a shared folder someone else prepared), made
// writable again when the case ends so that the test's folder can be removed.
class LockedFolder {
 public:
  explicit LockedFolder(fs::path folder) : folder_(std::move(folder)) {
    fs::permissions(folder_, fs::perms(0555));
  }
  ~LockedFolder() { fs::permissions(folder_, fs::perms(0755)); }
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;

 private:
  fs::path folder_;
};

TEST(RecordFilePlaces, AsAnUnprivilegedUser) {
  if (RunningAsRoot()) {
    GTEST_SKIP() << "root ignores permissions; ranking_files_unprivileged runs this test";
  }
  const Place places[] = {
      {"a file that may not be read",
       [] { WriteFile("record.rck", kOldFile, fs::perms(0200)); },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] {
         EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0200));
         fs::permissions("record.rck", fs::perms(0600));
         EXPECT_EQ(ReadBytes("record.rck"), kOldFile);
       }},
      {"a file that may not be read at the start, made readable while the game runs",
       [] { WriteFile("record.rck", kOldFile, fs::perms(0000)); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] {
         EXPECT_EQ(ReadBytes("record.rck.bad"), kOldFile);
         EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0600));
       },
       [] { fs::permissions("record.rck", fs::perms(0600)); }},
      {"a read-only record file",
       [] { WriteFile("record.rck", kOldFile, fs::perms(0444)); },
       true,
       false,
       nullptr,
       {"record.rck"},
       [] {
         EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0444));
         EXPECT_EQ(ReadBytes("record.rck"), kOldFile);
       }},
      {"a read-only damaged file",
       [] { WriteFile("record.rck", kDamagedFile, fs::perms(0444)); },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] { EXPECT_EQ(ReadBytes("record.rck"), kDamagedFile); }},
      {"a damaged file in a folder that may not be written",
       [] {
         WriteBytes("record.rck", kDamagedFile);
         fs::permissions(".", fs::perms(0555));
       },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] {
         fs::permissions(".", fs::perms(0700));
         EXPECT_EQ(ReadBytes("record.rck"), kDamagedFile);
       }},
      {"a link to a read-only file",
       [] {
         fs::create_directory("data");
         WriteFile("data/real.rck", kOldFile, fs::perms(0444));
         fs::create_symlink("data/real.rck", "record.rck");
       },
       true,
       false,
       nullptr,
       {"data", "record.rck"},
       [] {
         EXPECT_EQ(FolderContents("data"), std::vector<std::string>{"real.rck"});
         EXPECT_EQ(ReadBytes("data/real.rck"), kOldFile);
       }},
      // No new file can be made beside these, so the save writes into the file itself.
      {"a writable record file in a folder that may not be written",
       [] {
         WriteFile("record.rck", kOldFile, fs::perms(0644));
         fs::permissions(".", fs::perms(0555));
       },
       true,
       true,
       "record.rck",
       {"record.rck"},
       [] {
         fs::permissions(".", fs::perms(0700));
         EXPECT_EQ(PermissionsOf("record.rck"), fs::perms(0644));
       }},
      {"an empty file in a folder that may not be written",
       [] {
         WriteFile("record.rck", "", fs::perms(0644));
         fs::permissions(".", fs::perms(0555));
       },
       false,
       true,
       "record.rck",
       {"record.rck"},
       [] { fs::permissions(".", fs::perms(0700)); }},
      {"a link to a writable record file in a folder that may not be written",
       [] {
         fs::create_directory("data");
         WriteFile("data/real.rck", kOldFile, fs::perms(0644));
         fs::permissions("data", fs::perms(0555));
         fs::create_symlink("data/real.rck", "record.rck");
       },
       true,
       true,
       "data/real.rck",
       {"data", "record.rck"},
       [] {
         EXPECT_TRUE(fs::is_symlink("record.rck"));
         EXPECT_EQ(FolderContents("data"), std::vector<std::string>{"real.rck"});
         fs::permissions("data", fs::perms(0755));
         EXPECT_EQ(PermissionsOf("data/real.rck"), fs::perms(0644));
       }},
      // Writing in place would destroy a ranking the game did not read, and it cannot be
      // kept aside in such a folder: it stays, and the save fails.
      {"a ranking another program writes while the game runs, in a folder that may not be "
       "written",
       [] {
         WriteFile("record.rck", kOldFile, fs::perms(0644));
         fs::permissions(".", fs::perms(0555));
       },
       true,
       false,
       nullptr,
       {"record.rck"},
       [] {
         fs::permissions(".", fs::perms(0700));
         EXPECT_EQ(ReadBytes("record.rck"), kOtherFile);
       },
       [] { WriteBytes("record.rck", kOtherFile); }},
  };
  for (const Place& place : places) RunGame(place);
}

// A whole game on a file that holds no ranking the game read: a damaged file (it starts with
// the defaults), or a ranking another program writes while the game is played. The name the
// player enters is saved into a new file, and the old bytes are kept aside exactly; the save
// at the end does not move the game's own new file again.
TEST(RecordFilePlaces, AWholeGameKeepsAsideWhatItDidNotRead) {
  struct Case {
    const char* name;
    std::string atStart;
    const char* firstNameAtStart;
    std::string writtenWhilePlaying;  // empty: nothing
    std::string keptAside;
    const char* secondNameSaved;
  };
  const Case cases[] = {
      {"a damaged file", kDamagedFile, "none", "", kDamagedFile, "none"},
      {"a ranking written while the game is played", kOldFile, "old", kOtherFile, kOtherFile,
       "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness harness(GameHarness::Artwork::Present,
                        [&] { WriteBytes("record.rck", c.atStart); });
    Game& game = harness.TheGame();
    const fs::path folder = harness.Directory().Path();
    title_driver::StartToTitle(harness);
    title_driver::StartGameFromTitle(game);
    EXPECT_STREQ(game.ranking.entries[0].name, c.firstNameAtStart);
    if (!c.writtenWhilePlaying.empty()) WriteBytes(folder / "record.rck", c.writtenWhilePlaying);
    title_driver::PlayTable(game, 0, 40);
    ASSERT_TRUE(title_driver::AdvanceUntil([&] { return game.sceneStep == 7; }, 5000));
    headless::SetTextFieldText("ゆう");
    headless::AnswerNextMessageBox(platform::MessageAnswer::No);
    title_driver::ClickButton(game, 'o');
    headless::Advance(10);

    EXPECT_EQ(ReadBytes(folder / "record.rck.bad"), c.keptAside);
    RankingTable onDisk;
    RecordBuffer buffer;
    ASSERT_TRUE(onDisk.Load(buffer, (folder / "record.rck").string()));
    EXPECT_EQ(onDisk.entries[0].points, game.ranking.entries[0].points);
    EXPECT_STREQ(onDisk.entries[0].name, game.ranking.entries[0].name);
    EXPECT_STREQ(onDisk.entries[1].name, c.secondNameSaved);

    const std::string saved = ReadBytes(folder / "record.rck");
    RecordBuffer endBuffer;
    ASSERT_TRUE(game.ranking.Save(endBuffer));  // as the end of the program saves
    EXPECT_EQ(ReadBytes(folder / "record.rck"), saved);
    EXPECT_EQ(FolderContents(folder / "."),
              (std::vector<std::string>{"record.rck", "record.rck.bad", "res"}));
    EXPECT_EQ(headless::ShownMessageBoxes().size(), 1u) << "only the question to continue";
  }
}

// A whole game where the record file may be written but its folder may not (a shared folder
// someone else prepared, reached directly or through a link): the name the player enters is
// saved with no warning, and again when the program ends, and nothing else is left there.
TEST(RecordFilePlaces, AWholeGameSavesAWritableFileInAFolderThatMayNotBeWritten) {
  if (RunningAsRoot()) {
    GTEST_SKIP() << "root ignores permissions; ranking_files_unprivileged runs this test";
  }
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* lockedFolder;
    const char* file;  // where the ranking lies
    std::vector<std::string> lockedFolderAfter;
  };
  const Case cases[] = {
      {"the record file itself",
       [] { WriteBytes("record.rck", kOldFile); },
       ".",
       "record.rck",
       {"record.rck", "res"}},
      {"a link to it",
       [] {
         fs::create_directory("data");
         WriteBytes("data/real.rck", kOldFile);
         fs::create_symlink("data/real.rck", "record.rck");
       },
       "data",
       "data/real.rck",
       {"real.rck"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness harness(GameHarness::Artwork::Present, c.make);
    const fs::path folder = harness.Directory().Path();
    const LockedFolder locked(folder / c.lockedFolder);
    Game& game = harness.TheGame();
    title_driver::StartToTitle(harness);
    title_driver::StartGameFromTitle(game);
    EXPECT_STREQ(game.ranking.entries[0].name, "old");
    title_driver::PlayTable(game, 0, 40);
    ASSERT_TRUE(title_driver::AdvanceUntil([&] { return game.sceneStep == 7; }, 5000));
    headless::SetTextFieldText("ゆう");
    headless::AnswerNextMessageBox(platform::MessageAnswer::No);
    title_driver::ClickButton(game, 'o');
    headless::Advance(10);

    RankingTable onDisk;
    RecordBuffer buffer;
    ASSERT_TRUE(onDisk.Load(buffer, (folder / c.file).string()));
    EXPECT_STREQ(onDisk.entries[0].name, game.ranking.entries[0].name);
    EXPECT_EQ(onDisk.entries[0].points, game.ranking.entries[0].points);
    EXPECT_STREQ(onDisk.entries[1].name, "old");
    const std::string saved = ReadBytes(folder / c.file);
    harness.EndProgram();
    EXPECT_EQ(ReadBytes(folder / c.file), saved);
    EXPECT_EQ(headless::ShownMessageBoxes().size(), 1u) << "only the question to continue";
    EXPECT_EQ(FolderContents(folder / c.lockedFolder), c.lockedFolderAfter);
  }
}

}  // namespace
