// A save killed midway leaves its temporary file behind; the next save clears away this
// program's stale ones and touches nothing else.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ranking/ranking_table.h"
#include "ranking/record_file_keeping.h"
#include "ranking_test_files.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The id of a process that has ended (and, right after, is not yet given to another).
long EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return long(child);
}

#endif

// Built on POSIX process ids (a forked child, process 1) and a symbolic link; Windows
// builds and the browser's (one process, no fork) leave it out, and the name rules below
// hold there as well.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
TEST(RecordTemporaries, OnlyThisProgramsStaleTemporariesAreRemovedBySaving) {
  TempDirectory directory;
  const std::string ended = std::to_string(EndedProcess());
  const std::string own = std::to_string(::getpid());
  // Process 1 runs as long as the system does.
  const std::vector<std::string> stale = {
      "record.rck.tmp." + ended + ".0",
      "record.rck.tmp." + ended + ".17",
      "record.rck.tmp." + ended + ".2.0",  // the earlier writer's form
      "record.rck.tmp." + own + ".3",
      "record.rck.tmp.1.4",  // a running process, but far too old to be in use
  };
  const std::vector<std::string> kept = {
      "record.rck.tmp.1.5",  // a running process's save in progress
      "record.rck.tmp." + ended,
      "record.rck.tmp." + ended + ".0.x",
      "record.rck.tmp." + ended + ".0.1.2",
      "record.rck.tmp.x.0",
      "record.rck.tmp..0",
      "record.rck.tmpx." + ended + ".0",
      "other.rck.tmp." + ended + ".0",
      "record.rck.bad",
  };
  for (const std::string& name : stale) WriteBytes(name, "half a save");
  for (const std::string& name : kept) WriteBytes(name, "not ours to remove");
  fs::last_write_time("record.rck.tmp.1.4",
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  // Names of ours that are no plain file are left too.
  fs::create_directory("record.rck.tmp." + ended + ".1");
  fs::create_symlink("record.rck.bad", "record.rck.tmp." + ended + ".2");

  RankingTable table;
  table.SetDefaults();
  RecordBuffer buffer;
  ASSERT_TRUE(table.Save(buffer, "record.rck"));

  std::vector<std::string> expected = kept;
  expected.push_back("record.rck");
  expected.push_back("record.rck.tmp." + ended + ".1");
  expected.push_back("record.rck.tmp." + ended + ".2");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderContents(directory.Path()), expected);
  for (const std::string& name : kept) EXPECT_EQ(ReadBytes(name), "not ours to remove");
}

#endif

TEST(RecordTemporaries, TheirNamesAreRecognisedExactly) {
  EXPECT_EQ(TemporaryFileProcess("record.rck.tmp.123.0", "record.rck"), 123);
  EXPECT_EQ(TemporaryFileProcess("real.rck.tmp.9.88", "real.rck"), 9);
  EXPECT_EQ(TemporaryFileProcess("record.rck.tmp.77.1.7", "record.rck"), 77);
  for (const char* name :
       {"record.rck.tmp.123", "record.rck.tmp.123.", "record.rck.tmp..1", "record.rck.tmp.1.2.3.4",
        "record.rck.tmp.1.2.", "record.rck.tmp.-1.2", "record.rck.tmp.1.2 ", "xrecord.rck.tmp.1.2",
        "record.rck.tmp.12345678901.0"}) {
    EXPECT_FALSE(TemporaryFileProcess(name, "record.rck")) << name;
  }
}

}  // namespace
