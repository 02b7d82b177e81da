// Saving never loses the ranking that is on disk: a save that cannot finish reports false
// and leaves the old file as it was, with no temporary file behind. Only where the folder
// refuses a new file is the ranking's own file written in place, and a failure there is
// reported as well.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "ranking/ranking_table.h"
#include "ranking/record_text.h"
#include "ranking_test_files.h"
#include "support/temp_directory.h"
#include "support/unsavable_record_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kOldText = "[record]old,3,2,1:none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0";

RankingTable NewTable() {
  RankingTable table;
  table.SetDefaults();
  table.Insert(1, 1666, 60, 100);
  table.SetName(1, "new");
  return table;
}

// The ranking a game played on the file at `path` has: the file's, with a new first entry.
RankingTable NewTableFrom(const fs::path& path) {
  RankingTable table;
  RecordBuffer buffer;
  EXPECT_TRUE(table.Load(buffer, path.string()));
  table.Insert(1, 1666, 60, 100);
  table.SetName(1, "new");
  return table;
}

// The system's file operations with one changed by `change`.
template <typename Change>
FileOps With(Change change) {
  FileOps ops = FileOps::System();
  change(ops);
  return ops;
}

// Fault injection: each hook fails the way a full disk or a dying drive would.
int g_writes = 0;
long WriteHalfThenFail(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
  if (g_writes++ > 0) {
    errno = ENOSPC;
    return -1;
  }
  return FileOps::System().writeAt(descriptor, data, size / 2, offset);
}
long WriteNothing(int, const void*, std::size_t, std::uint64_t) { return 0; }
long WriteOneByteAtATime(int descriptor, const void* data, std::size_t, std::uint64_t offset) {
  return FileOps::System().writeAt(descriptor, data, 1, offset);
}
long WriteInterruptedOnce(int descriptor, const void* data, std::size_t size,
                          std::uint64_t offset) {
  if (g_writes++ == 0) {
    errno = EINTR;
    return -1;
  }
  return FileOps::System().writeAt(descriptor, data, size, offset);
}
// The disk refuses the first write outright (full), and takes the ones after it.
long FailFirstWrite(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
  if (g_writes++ == 0) {
    errno = ENOSPC;
    return -1;
  }
  return FileOps::System().writeAt(descriptor, data, size, offset);
}
// A create that fails with `Error`: ENOSPC (no room for a new file), or a folder that
// refuses new files (EACCES, EPERM).
template <int Error>
int FailCreateWith(const char*) {
  errno = Error;
  return -1;
}
int FailOpenInPlace(const char*) {
  errno = EACCES;
  return -1;
}
int FailFlush(int) {
  errno = EIO;
  return -1;
}
// The first cut fails, as an I/O error would; the ones after it work.
int FailFirstCut(int descriptor, std::uint64_t length) {
  if (g_writes++ == 0) {
    errno = EIO;
    return -1;
  }
  return FileOps::System().cut(descriptor, length);
}
int FailRename(const char*, const char*) {
  errno = EIO;
  return -1;
}

TEST(RankingSave, AFailureMidwayLeavesThePreviousFile) {
  struct Case {
    const char* name;
    FileOps ops;
    bool saved;
  };
  const Case cases[] = {
      {"file cannot be created", With([](FileOps& o) { o.createNew = FailCreateWith<ENOSPC>; }),
       false},
      {"disk full halfway", With([](FileOps& o) { o.writeAt = WriteHalfThenFail; }), false},
      {"nothing written", With([](FileOps& o) { o.writeAt = WriteNothing; }), false},
      {"flush to disk fails", With([](FileOps& o) { o.flush = FailFlush; }), false},
      {"rename fails", With([](FileOps& o) { o.rename = FailRename; }), false},
      {"short writes", With([](FileOps& o) { o.writeAt = WriteOneByteAtATime; }), true},
      {"interrupted write", With([](FileOps& o) { o.writeAt = WriteInterruptedOnce; }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    const fs::path path = directory.Path() / "record.rck";
    WriteBytes(path, ScrambledFile(kOldText));
    g_writes = 0;
    RecordBuffer buffer;
    RankingTable table = NewTableFrom(path);
    EXPECT_EQ(table.Save(buffer, path.string(), c.ops), c.saved);

    RankingTable loaded;
    ASSERT_TRUE(loaded.Load(buffer, path.string()));
    EXPECT_STREQ(loaded.entries[0].name, c.saved ? "new" : "old");
    EXPECT_EQ(FolderContents(directory.Path()), std::vector<std::string>{"record.rck"});
    EXPECT_STREQ(table.entries[0].name, "new") << "the table in memory is kept";
  }
}

int FailKeepAside(const char*, const char*) {
  errno = EIO;
  return -1;
}

// A file that did not load, or a ranking the table never read, is kept aside only once the
// new bytes are on the disk: a failure at any step, or a crash between the steps, leaves
// its bytes under one of the two names.
TEST(RankingSave, AFileThatIsKeptAsideSurvivesAFailureAtAnyStep) {
  struct Case {
    const char* name;
    FileOps ops;
    bool saved;
    std::vector<std::string> folderAfter;
    const char* oldBytesAt;
  };
  const Case cases[] = {
      {"disk full",
       With([](FileOps& o) { o.writeAt = WriteHalfThenFail; }),
       false,
       {"record.rck"},
       "record.rck"},
      {"keeping aside fails",
       With([](FileOps& o) { o.renameWithoutReplacing = FailKeepAside; }),
       false,
       {"record.rck"},
       "record.rck"},
      {"the rename after keeping aside fails (as a crash there would leave it)",
       With([](FileOps& o) { o.rename = FailRename; }),
       false,
       {"record.rck.bad"},
       "record.rck.bad"},
      {"every step succeeds",
       FileOps::System(),
       true,
       {"record.rck", "record.rck.bad"},
       "record.rck.bad"},
  };
  const std::pair<const char*, std::string> oldFiles[] = {
      {"a damaged file", ScrambledFile("[Record]old,3,2,1")},
      {"a ranking the table never read", ScrambledFile(kOldText)},
  };
  for (const auto& [kind, old] : oldFiles) {
    SCOPED_TRACE(kind);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      TempDirectory directory;
      const fs::path path = directory.Path() / "record.rck";
      WriteBytes(path, old);
      g_writes = 0;
      RecordBuffer buffer;
      EXPECT_EQ(NewTable().Save(buffer, path.string(), c.ops), c.saved);
      EXPECT_EQ(FolderContents(directory.Path()), c.folderAfter);
      EXPECT_EQ(ReadBytes(directory.Path() / c.oldBytesAt), old);
    }
  }
}

// A folder that refuses new files (the player may read it but not write it) leaves no place
// beside the record file for the new bytes. The file the ranking came from, or an empty one,
// is then written in place, and a failure there is reported and puts the old bytes back; any
// other file is left as it was, and so is everything when the create failed for another
// reason.
TEST(RankingSave, WhereTheFolderRefusesANewFileOnlyTheRankingsOwnFileIsWrittenInPlace) {
  enum class After { NewRanking, OldBytes, NoFile, Unknown };  // Unknown: a mix of both
  struct Case {
    const char* name;
    std::optional<std::string> old;  // nullopt: no file
    bool tableCameFromIt;
    FileOps ops;
    bool saved;
    After after;
  };
  const auto refused = [](int (*createNew)(const char*), auto change) {
    return With([&](FileOps& o) {
      o.createNew = createNew;
      change(o);
    });
  };
  const auto asIs = [](FileOps&) {};
  const std::string old = ScrambledFile(kOldText);
  const Case cases[] = {
      {"the folder's permissions refuse it", old, true, refused(FailCreateWith<EACCES>, asIs), true,
       After::NewRanking},
      {"a rule of the system refuses it", old, true, refused(FailCreateWith<EPERM>, asIs), true,
       After::NewRanking},
      {"an empty file", "", false, refused(FailCreateWith<EACCES>, asIs), true, After::NewRanking},
      {"short writes in place", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.writeAt = WriteOneByteAtATime; }), true,
       After::NewRanking},
      {"a ranking the table never read", old, false, refused(FailCreateWith<EACCES>, asIs), false,
       After::OldBytes},
      {"a damaged file", ScrambledFile("[Record]old,3,2,1"), false,
       refused(FailCreateWith<EACCES>, asIs), false, After::OldBytes},
      {"no file", std::nullopt, false, refused(FailCreateWith<EACCES>, asIs), false, After::NoFile},
      {"the file may not be opened for writing either", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.openExisting = FailOpenInPlace; }), false,
       After::OldBytes},
      {"a read-only file system is no refusal of the folder alone", old, true,
       refused(FailCreateWith<EROFS>, asIs), false, After::OldBytes},
      {"disk full at the first write in place", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.writeAt = FailFirstWrite; }), false,
       After::OldBytes},
      {"nothing written in place", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.writeAt = WriteNothing; }), false,
       After::OldBytes},
      {"cutting the file fails", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.cut = FailFirstCut; }), false,
       After::OldBytes},
      {"flush to disk in place fails", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.flush = FailFlush; }), false,
       After::OldBytes},
      // A disk that takes part of the bytes and then no write at all, not even the old bytes
      // back, leaves whatever it took.
      {"disk full halfway in place", old, true,
       refused(FailCreateWith<EACCES>, [](FileOps& o) { o.writeAt = WriteHalfThenFail; }), false,
       After::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory directory;
    const fs::path path = directory.Path() / "record.rck";
    if (c.old) WriteBytes(path, *c.old);
    g_writes = 0;
    RecordBuffer buffer;
    RankingTable table = c.tableCameFromIt ? NewTableFrom(path) : NewTable();
    EXPECT_EQ(table.Save(buffer, path.string(), c.ops), c.saved);

    switch (c.after) {
      case After::NewRanking: {
        RankingTable loaded;
        if (!loaded.Load(buffer, path.string())) {
          ADD_FAILURE() << "no ranking is on the disk";
          break;
        }
        EXPECT_STREQ(loaded.entries[0].name, "new");
        EXPECT_STREQ(loaded.entries[1].name, c.tableCameFromIt ? "old" : "none");
        break;
      }
      case After::OldBytes:
        EXPECT_EQ(ReadBytes(path), *c.old);
        break;
      case After::NoFile:
      case After::Unknown:  // the cost of writing in place on a failing disk
        break;
    }
    EXPECT_EQ(FolderContents(directory.Path()), c.after == After::NoFile
                                                    ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"record.rck"});
    EXPECT_STREQ(table.entries[0].name, "new") << "the table in memory is kept";
  }
}

// What a save killed at any moment of writing in place leaves: the file as it is when each
// of the save's calls begins, and once it is done. A shorter ranking over a longer one must
// be cut, so before the cut the file is longer than its ranking; every one of these loads as
// the old ranking or the new, whole.
std::vector<std::string> g_moments;
fs::path g_watched;
long WriteAtWatched(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
  g_moments.push_back(ReadBytes(g_watched));
  return FileOps::System().writeAt(descriptor, data, size, offset);
}
int CutWatched(int descriptor, std::uint64_t length) {
  g_moments.push_back(ReadBytes(g_watched));
  return FileOps::System().cut(descriptor, length);
}
int FlushWatched(int descriptor) {
  g_moments.push_back(ReadBytes(g_watched));
  return FileOps::System().flush(descriptor);
}

TEST(RankingSave, WrittenInPlaceTheFileHoldsOneRankingWholeAtEveryMoment) {
  TempDirectory directory;
  g_watched = directory.Path() / "record.rck";
  const std::string longText =
      "[record]a long name here,3,2,1:none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0";
  WriteBytes(g_watched, ScrambledFile(longText));
  RankingTable table;
  RecordBuffer buffer;
  ASSERT_TRUE(table.Load(buffer, g_watched.string()));
  const RankingEntries oldEntries = table.entries;
  table.SetName(1, "s");
  g_moments.clear();
  const FileOps ops = With([](FileOps& o) {
    o.createNew = FailCreateWith<EACCES>;
    o.writeAt = WriteAtWatched;
    o.cut = CutWatched;
    o.flush = FlushWatched;
  });
  ASSERT_TRUE(table.Save(buffer, g_watched.string(), ops));
  g_moments.push_back(ReadBytes(g_watched));

  ASSERT_EQ(g_moments.size(), 4u) << "write, cut, flush, done";
  int longerThanItsRanking = 0;
  for (std::size_t i = 0; i < g_moments.size(); ++i) {
    SCOPED_TRACE(i);
    WriteBytes(directory.Path() / "moment.rck", g_moments[i]);
    RankingTable loaded;
    ASSERT_TRUE(loaded.Load(buffer, (directory.Path() / "moment.rck").string()));
    const bool isOld = std::string(loaded.entries[0].name) == oldEntries[0].name;
    EXPECT_STREQ(loaded.entries[0].name, isOld ? "a long name here" : "s");
    for (int rank = 1; rank < kRankingPlaces; ++rank) {
      EXPECT_STREQ(loaded.entries[rank].name, "none");
    }
    EXPECT_EQ(loaded.entries[0].points, 3);
    if (g_moments[i].size() > FormatRecordText(loaded.entries).size() + 1) ++longerThanItsRanking;
  }
  EXPECT_EQ(longerThanItsRanking, 1) << "only between the write and the cut";
  EXPECT_EQ(g_moments.back(), ScrambledFile(FormatRecordText(table.entries)));
}

// Tests run as root, which ignores folder permissions; a "folder" that is a regular file
// refuses everyone.
TEST(RankingSave, AnUnwritableFolderIsReported) {
  TempDirectory directory;
  const fs::path notAFolder = directory.Path() / "folder";
  WriteBytes(notAFolder, "a file, not a folder");
  RecordBuffer buffer;
  EXPECT_FALSE(NewTable().Save(buffer, (notAFolder / "record.rck").string()));
  EXPECT_EQ(ReadBytes(notAFolder), "a file, not a folder");
  EXPECT_EQ(FolderContents(directory.Path()), std::vector<std::string>{"folder"});
}

// Windows files carry no mode bits: the folder's access rules decide. Nor do the
// browser's: the page's folder is the player's alone.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST(RankingSave, ReplacingKeepsTheFileReadableByOthers) {
  TempDirectory directory;
  const fs::path path = directory.Path() / "record.rck";
  RecordBuffer buffer;
  ASSERT_TRUE(NewTable().Save(buffer, path.string()));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask))
      << "a new file takes the usual permissions, not a private temporary file's";
}
#endif

// The Game reads the ranking when it is made and writes it when it ends; a failed write
// at the end is shown in a box of its own.
class GameRanking : public ::testing::Test {
 protected:
  GameRanking() { headless::Reset(); }
  ~GameRanking() override { headless::Reset(); }
  TempDirectory directory;
};

TEST_F(GameRanking, WithoutAFileTheDefaultsAreUsedAndWrittenAtTheEnd) {
  auto game = std::make_unique<Game>();
  for (const RankingEntry& entry : game->ranking.entries) {
    EXPECT_STREQ(entry.name, "none");
    EXPECT_EQ(entry.points, 0);
  }
  game.reset();
  EXPECT_EQ(ReadBytes("record.rck"),
            ScrambledFile("[record]none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0"));
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(GameRanking, AFileOfTheHeaderAloneIsNotReplacedByTheDefaults) {
  WriteBytes("record.rck", ScrambledFile("[record]"));
  auto game = std::make_unique<Game>();
  for (const RankingEntry& entry : game->ranking.entries) EXPECT_STREQ(entry.name, "");
  game->ranking.Insert(2, 70, 80, 90);
  game->ranking.SetName(2, "kept");
  game.reset();
  EXPECT_EQ(ReadBytes("record.rck"),
            ScrambledFile("[record],0,0,0:kept,70,80,90:,0,0,0:,0,0,0:,0,0,0"));
}

TEST_F(GameRanking, AForeignFileGivesTheDefaults) {
  WriteBytes("record.rck", "[record]x,1,2,3");  // not scrambled
  auto game = std::make_unique<Game>();
  EXPECT_STREQ(game->ranking.entries[0].name, "none");
}

TEST_F(GameRanking, AFailedWriteAtTheEndIsShownWithoutAnOwner) {
  const UnsavableRecordFile unsavable(".");
  auto game = std::make_unique<Game>();
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  game.reset();
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.text, "ランキングファイルの保存に失敗しました");
  EXPECT_EQ(box.caption, "トビメク");
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
  EXPECT_TRUE(box.expected);
}

}  // namespace
