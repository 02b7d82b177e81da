// Saves killed at random moments, as a crash, a killed desktop session or the task manager
// ends them: a process saves two rankings in turn, over and over, until it is killed with
// SIGKILL; the record file must then hold one of the two, whole. Both ways of saving are
// tried: replacing the file, and writing it in place in a folder that refuses new files.
#include <gtest/gtest.h>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "ranking/ranking_table.h"
#include "ranking/record_text.h"
#include "ranking_test_files.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 400;
// Kills land anywhere in this long after the saver has loaded the file: several saves.
constexpr std::chrono::microseconds kKillWindow{4000};
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Two rankings of different lengths: saving the shorter over the longer shortens the file.
RankingEntries Ranking(bool longNames) {
  RankingTable table;
  for (int rank = 1; rank <= kRankingPlaces; ++rank) {
    const int points = longNames ? 9000 - rank : 50 - rank;
    table.Insert(rank, points, rank * 7, 100 - rank);
    table.SetName(rank, longNames ? std::string(19, char('a' + rank)) : std::string(1, 'x'));
  }
  return table.entries;
}

bool SameEntries(const RankingEntries& a, const RankingEntries& b) {
  for (int i = 0; i < kRankingPlaces; ++i) {
    if (std::string(a[i].name) != b[i].name || a[i].points != b[i].points ||
        a[i].clearSeconds != b[i].clearSeconds || a[i].accuracy != b[i].accuracy) {
      return false;
    }
  }
  return true;
}

// The saver, in the child: loads the file, says so on `ready`, then saves the two rankings
// in turn until it is killed. An exit means a save failed.
[[noreturn]] void SaveUntilKilled(const std::string& path, bool asNobody, int ready) {
  if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 ||
                   ::setuid(kNobody) != 0 || ::getuid() != kNobody)) {
    ::_exit(3);
  }
  RankingTable table;
  RecordBuffer buffer;
  if (!table.Load(buffer, path)) ::_exit(4);
  if (::write(ready, "r", 1) != 1) ::_exit(5);
  for (bool longNames = false;; longNames = !longNames) {
    table.entries = Ranking(longNames);
    if (!table.Save(buffer, path)) ::_exit(6);
  }
}

struct KillFigures {
  int kills = 0;
  int lost = 0;      // the file held neither ranking whole
  int longer = 0;    // the file was longer than the ranking it held: a cut was still to come
  int replaced = 0;  // the file was another file (another inode) after the kill
  int changed = 0;   // the file held the other ranking than before the round
};

// Starts the saver kKills times and kills it at a random moment each time, checking what
// the file holds after each kill. A lost ranking is put back so the next round can go on.
KillFigures KillSaves(const fs::path& path, bool asNobody) {
  KillFigures figures;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> delay(0, kKillWindow.count());
  const std::string original = ReadBytes(path);
  bool heldLong = true;  // the file starts with the long ranking
  for (int round = 0; round < kKills; ++round) {
    struct stat before {};
    ::stat(path.c_str(), &before);
    int pipe[2];
    if (::pipe(pipe) != 0) {
      ADD_FAILURE() << "no pipe";
      break;
    }
    const pid_t saver = ::fork();
    if (saver == 0) {
      ::close(pipe[0]);
      SaveUntilKilled(path.string(), asNobody, pipe[1]);
    }
    ::close(pipe[1]);
    char byte = 0;
    const bool started = ::read(pipe[0], &byte, 1) == 1;
    ::close(pipe[0]);
    if (started) ::usleep(useconds_t(delay(random)));
    ::kill(saver, SIGKILL);
    int status = 0;
    ::waitpid(saver, &status, 0);
    if (!WIFSIGNALED(status)) {
      ADD_FAILURE() << "the saver ended by itself (status " << WEXITSTATUS(status)
                    << ": 3 no unprivileged user, 4 no ranking loaded, 6 a save failed)";
      break;
    }
    ++figures.kills;

    struct stat after {};
    ::stat(path.c_str(), &after);
    if (after.st_ino != before.st_ino) ++figures.replaced;
    RankingTable loaded;
    RecordBuffer buffer;
    const bool loads = loaded.Load(buffer, path.string());
    const bool isLong = loads && SameEntries(loaded.entries, Ranking(true));
    if (!isLong && !(loads && SameEntries(loaded.entries, Ranking(false)))) {
      ++figures.lost;
      WriteBytes(path, original);
      heldLong = true;
      continue;
    }
    if (isLong != heldLong) ++figures.changed;
    heldLong = isLong;
    // A whole save of that ranking is its text and the NUL.
    if (std::size_t(after.st_size) > FormatRecordText(loaded.entries).size() + 1) ++figures.longer;
  }
  return figures;
}

// Each test starts from a record file of the long ranking.
class RankingKilledSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    RankingTable first;
    first.entries = Ranking(true);
    RecordBuffer buffer;
    ASSERT_TRUE(first.Save(buffer, path.string()));
  }

  void ExpectNothingLost(const char* way, const KillFigures& f) {
    std::printf(
        "%s: %d kills, %d lost, %d changed the ranking, %d replaced the file, %d left a file "
        "longer than its ranking\n",
        way, f.kills, f.lost, f.changed, f.replaced, f.longer);
    EXPECT_EQ(f.kills, kKills);
    EXPECT_EQ(f.lost, 0);
    EXPECT_GT(f.changed, 0) << "no save finished before its kill";
  }

  TempDirectory directory;
  const fs::path path = directory.Path() / "record.rck";
};

TEST_F(RankingKilledSaves, AReplacedFileHoldsOneRankingWhole) {
  const KillFigures figures = KillSaves(path, false);
  ExpectNothingLost("replaced", figures);
  EXPECT_GT(figures.replaced, 0) << "the saves did not replace the file";
}

// A folder that refuses new files to the saver: it may not write the folder, only the file.
// Root may write any folder, so a saver started as root gives up its rights first.
TEST_F(RankingKilledSaves, AFileWrittenInPlaceHoldsOneRankingWhole) {
  fs::permissions(path, fs::perms(0666));
  const bool asNobody = ::geteuid() == 0;
  fs::permissions(directory.Path(), fs::perms(asNobody ? 0755 : 0555));
  const KillFigures figures = KillSaves(path, asNobody);
  fs::permissions(directory.Path(), fs::perms(0755));
  ExpectNothingLost("in place", figures);
  EXPECT_EQ(figures.replaced, 0) << "the saves replaced the file: they were not in place";
  EXPECT_EQ(FolderContents(directory.Path()), std::vector<std::string>{"record.rck"});
}

}  // namespace

#endif
