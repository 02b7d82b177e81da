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

#include <algorithm>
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
// Kills land anywhere in the first few saves after the saver has loaded the file, however
// long a save takes on this machine now: measured over this many saves first.
constexpr int kSavesPerKillWindow = 3;
constexpr int kMeasuredSaves = 20;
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

// The saver, in the child: loads the file, then saves the two rankings in turn until it is
// killed. It says how far it got on `progress`: a byte once the file is loaded, and one
// after each save. An exit means it could not go on.
[[noreturn]] void SaveUntilKilled(const std::string& path, bool asNobody, int progress) {
  if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 ||
                   ::setuid(kNobody) != 0 || ::getuid() != kNobody)) {
    ::_exit(3);
  }
  RankingTable table;
  RecordBuffer buffer;
  if (!table.Load(buffer, path)) ::_exit(4);
  if (::write(progress, "l", 1) != 1) ::_exit(5);
  for (bool longNames = false;; longNames = !longNames) {
    table.entries = Ranking(longNames);
    if (!table.Save(buffer, path)) ::_exit(6);
    if (::write(progress, "s", 1) != 1) ::_exit(5);
  }
}

// A saver running in a process of its own, and the read end of its progress.
struct Saver {
  pid_t pid = -1;
  int progress = -1;
};

Saver StartSaver(const fs::path& path, bool asNobody) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    SaveUntilKilled(path.string(), asNobody, pipe[1]);
  }
  ::close(pipe[1]);
  return {pid, pipe[0]};
}

// Waits for the saver to have loaded the file and made `saves` saves since; false when it
// ended first.
bool AwaitProgress(const Saver& saver, int saves) {
  for (int wanted = saves + 1; wanted > 0;) {
    char bytes[64];
    const ssize_t got = ::read(saver.progress, bytes, std::min<std::size_t>(sizeof bytes, wanted));
    if (got <= 0) return false;
    wanted -= int(got);
  }
  return true;
}

// Kills the saver and waits for its end; false, with the failure said, when it had ended
// by itself before.
bool Kill(const Saver& saver) {
  ::kill(saver.pid, SIGKILL);
  int status = 0;
  ::waitpid(saver.pid, &status, 0);
  ::close(saver.progress);
  if (WIFSIGNALED(status)) return true;
  ADD_FAILURE() << "the saver ended by itself (status " << WEXITSTATUS(status)
                << ": 3 no unprivileged user, 4 no ranking loaded, 5 no pipe, 6 a save failed)";
  return false;
}

// The time one save takes here and now: the mean over a saver's first kMeasuredSaves.
std::chrono::microseconds SaveDuration(const fs::path& path, bool asNobody) {
  const Saver saver = StartSaver(path, asNobody);
  if (saver.pid < 0 || !AwaitProgress(saver, 0)) return {};
  const auto start = std::chrono::steady_clock::now();
  const bool saved = AwaitProgress(saver, kMeasuredSaves - 1);
  const auto took = std::chrono::steady_clock::now() - start;
  if (!Kill(saver) || !saved) return {};
  return std::chrono::duration_cast<std::chrono::microseconds>(took / kMeasuredSaves);
}

struct KillFigures {
  int kills = 0;
  int lost = 0;      // the file held neither ranking whole
  int longer = 0;    // the file was longer than the ranking it held: a cut was still to come
  int replaced = 0;  // the file was another file (another inode) after the kill
  int changed = 0;   // the file held the other ranking than before the round
};

bool HoldsRanking(const fs::path& path, bool longNames) {
  RankingTable loaded;
  RecordBuffer buffer;
  return loaded.Load(buffer, path.string()) && SameEntries(loaded.entries, Ranking(longNames));
}

// Starts the saver kKills times and kills it at a random moment each time, checking what
// the file holds after each kill. A lost ranking is put back so the next round can go on.
KillFigures KillSaves(const fs::path& path, bool asNobody) {
  KillFigures figures;
  const std::string original = ReadBytes(path);
  const std::chrono::microseconds saveTakes = SaveDuration(path, asNobody);
  if (saveTakes.count() <= 0) return figures;
  std::printf("a save takes %.2f ms\n", saveTakes.count() / 1000.0);
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> delay(0, saveTakes.count() * kSavesPerKillWindow);
  // The measuring saver was killed too.
  if (!HoldsRanking(path, true) && !HoldsRanking(path, false)) {
    ++figures.lost;
    WriteBytes(path, original);
  }
  bool heldLong = HoldsRanking(path, true);
  for (int round = 0; round < kKills; ++round) {
    struct stat before {};
    ::stat(path.c_str(), &before);
    const Saver saver = StartSaver(path, asNobody);
    if (saver.pid < 0) {
      ADD_FAILURE() << "no saver";
      break;
    }
    if (AwaitProgress(saver, 0)) ::usleep(useconds_t(delay(random)));
    if (!Kill(saver)) break;
    ++figures.kills;

    struct stat after {};
    ::stat(path.c_str(), &after);
    if (after.st_ino != before.st_ino) ++figures.replaced;
    const bool isLong = HoldsRanking(path, true);
    if (!isLong && !HoldsRanking(path, false)) {
      ++figures.lost;
      WriteBytes(path, original);
      heldLong = true;
      continue;
    }
    if (isLong != heldLong) ++figures.changed;
    heldLong = isLong;
    // A whole save of that ranking is its text and the NUL.
    const RankingEntries held = Ranking(isLong);
    if (std::size_t(after.st_size) > FormatRecordText(held).size() + 1) ++figures.longer;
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
