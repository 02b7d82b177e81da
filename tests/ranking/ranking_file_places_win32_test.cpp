// The record file at the places a Windows player's folder can hold: nothing the player had
// is destroyed. A file that does not load, or a ranking the game did not read (another
// program held the file when it started, or put a new one there since), is kept aside, a
// read-only file or one another program holds open is left as it is (and the failed save
// is shown), a replaced file keeps its hidden and system attributes, and the temporary
// files of ended saves are cleared.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ranking_test_files.h"
#include "support/record_file_places.h"

namespace fs = std::filesystem;

namespace {

DWORD AttributesOf(const fs::path& path) { return GetFileAttributesW(path.c_str()); }

void AddAttributes(const fs::path& path, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), AttributesOf(path) | attributes));
}

// Takes the read-only attribute off again, so that the test's folder can be removed.
void MakeWritable(const fs::path& path) {
  SetFileAttributesW(path.c_str(), AttributesOf(path) & ~DWORD(FILE_ATTRIBUTE_READONLY));
}

// Another program's handle on the record file (an editor, a backup or antivirus tool),
// opened with only the sharing `sharing` allows.
HANDLE g_otherProgram = INVALID_HANDLE_VALUE;

void OpenAsAnotherProgram(const wchar_t* path, DWORD sharing) {
  g_otherProgram = CreateFileW(path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(g_otherProgram, INVALID_HANDLE_VALUE);
}

void CloseAsAnotherProgram() {
  CloseHandle(g_otherProgram);
  g_otherProgram = INVALID_HANDLE_VALUE;
}

// A process that has ended, and one that runs (held suspended) until it is ended. They work
// in the system's folder: a process's working folder may not be removed while it holds it,
// and under Wine an ended process lets go of it a little after it has ended.
PROCESS_INFORMATION StartProcess(DWORD flags) {
  wchar_t command[] = L"cmd.exe /c exit";
  wchar_t folder[MAX_PATH] = L"";
  EXPECT_GT(GetSystemDirectoryW(folder, MAX_PATH), 0u);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, flags | CREATE_NO_WINDOW,
                             nullptr, folder, &startup, &process));
  CloseHandle(process.hThread);
  return process;
}

long EndedProcess() {
  const PROCESS_INFORMATION process = StartProcess(0);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  return long(process.dwProcessId);
}

std::string TemporaryOf(long process, int number) {
  return "record.rck.tmp." + std::to_string(process) + "." + std::to_string(number);
}

void ExpectKept(const fs::path& path, const std::string& bytes) {
  EXPECT_TRUE(ReadBytes(path) == bytes) << path.string() << " does not hold the old bytes";
}

TEST(RecordFilePlacesOnWindows, NothingThePlayerHadIsLost) {
  const Place places[] = {
      {"no file", [] {}, false, true, "record.rck", {"record.rck"}, nullptr},
      {"a record file",
       [] { WriteBytes("record.rck", kOldFile); },
       true,
       true,
       "record.rck",
       {"record.rck"},
       nullptr},
      {"a read-only record file",
       [] {
         WriteBytes("record.rck", kOldFile);
         AddAttributes("record.rck", FILE_ATTRIBUTE_READONLY);
       },
       true,
       false,
       nullptr,
       {"record.rck"},
       [] {
         EXPECT_TRUE(AttributesOf("record.rck") & FILE_ATTRIBUTE_READONLY);
         MakeWritable("record.rck");
         ExpectKept("record.rck", kOldFile);
       }},
      {"a read-only damaged file",
       [] {
         WriteBytes("record.rck", kDamagedFile);
         AddAttributes("record.rck", FILE_ATTRIBUTE_READONLY);
       },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] {
         MakeWritable("record.rck");
         ExpectKept("record.rck", kDamagedFile);
       }},
      {"a folder",
       [] {
         fs::create_directory("record.rck");
         WriteBytes("record.rck/inside", "x");
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectKept("record.rck.bad/inside", "x"); }},
      {"an oversized file",
       [] { WriteBytes("record.rck", kOldFile + std::string(64 * 1024, 'x')); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectKept("record.rck.bad", kOldFile + std::string(64 * 1024, 'x')); }},
      {"a 4 GiB sparse file is not read",
       [] {
         WriteBytes("record.rck", kOldFile);
         const HANDLE file = CreateFileW(L"record.rck", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         DWORD returned = 0;
         DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
         CloseHandle(file);
         fs::resize_file("record.rck", kHugeFileSize);
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectHugeRecordFile("record.rck.bad"); }},
      {"a damaged file",
       [] { WriteBytes("record.rck", kDamagedFile); },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectKept("record.rck.bad", kDamagedFile); }},
      {"kept names are numbered past a folder and a file",
       [] {
         WriteBytes("record.rck", kDamagedFile);
         fs::create_directory("record.rck.bad");
         WriteBytes("record.rck.bad.1", "second");
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad", "record.rck.bad.1", "record.rck.bad.2"},
       [] {
         EXPECT_TRUE(fs::is_empty("record.rck.bad"));
         ExpectKept("record.rck.bad.1", "second");
         ExpectKept("record.rck.bad.2", kDamagedFile);
       }},
      {"a record file another program holds without sharing",
       [] {
         WriteBytes("record.rck", kOldFile);
         OpenAsAnotherProgram(L"record.rck", 0);
       },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] {
         CloseAsAnotherProgram();
         ExpectKept("record.rck", kOldFile);
       }},
      {"a record file another program holds without sharing at the start, then lets go",
       [] {
         WriteBytes("record.rck", kOldFile);
         OpenAsAnotherProgram(L"record.rck", 0);
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectKept("record.rck.bad", kOldFile); },
       [] { CloseAsAnotherProgram(); }},
      {"a record file another program replaces while the game runs",
       [] { WriteBytes("record.rck", kOldFile); },
       true,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] { ExpectKept("record.rck.bad", kOtherFile); },
       [] { WriteBytes("record.rck", kOtherFile); }},
      {"a record file another program holds, sharing only reading",
       [] {
         WriteBytes("record.rck", kOldFile);
         OpenAsAnotherProgram(L"record.rck", FILE_SHARE_READ);
       },
       true,
       false,
       nullptr,
       {"record.rck"},
       [] {
         CloseAsAnotherProgram();
         ExpectKept("record.rck", kOldFile);
       }},
      {"a damaged file another program holds, sharing only reading",
       [] {
         WriteBytes("record.rck", kDamagedFile);
         OpenAsAnotherProgram(L"record.rck", FILE_SHARE_READ);
       },
       false,
       false,
       nullptr,
       {"record.rck"},
       [] {
         CloseAsAnotherProgram();
         ExpectKept("record.rck", kDamagedFile);
       }},
      {"a hidden record file stays hidden",
       [] {
         WriteBytes("record.rck", kOldFile);
         AddAttributes("record.rck", FILE_ATTRIBUTE_HIDDEN);
       },
       true,
       true,
       "record.rck",
       {"record.rck"},
       [] { EXPECT_TRUE(AttributesOf("record.rck") & FILE_ATTRIBUTE_HIDDEN); }},
      {"a hidden system record file stays so",
       [] {
         WriteBytes("record.rck", kOldFile);
         AddAttributes("record.rck", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
       },
       true,
       true,
       "record.rck",
       {"record.rck"},
       [] {
         const DWORD attributes = AttributesOf("record.rck");
         EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
         EXPECT_TRUE(attributes & FILE_ATTRIBUTE_SYSTEM);
       }},
      {"a hidden damaged file is kept aside hidden",
       [] {
         WriteBytes("record.rck", kDamagedFile);
         AddAttributes("record.rck", FILE_ATTRIBUTE_HIDDEN);
       },
       false,
       true,
       "record.rck",
       {"record.rck", "record.rck.bad"},
       [] {
         ExpectKept("record.rck.bad", kDamagedFile);
         EXPECT_TRUE(AttributesOf("record.rck.bad") & FILE_ATTRIBUTE_HIDDEN);
       }},
      {"in a folder named in Japanese, beside a copy the player made",
       [] {
         fs::create_directory(u8"たろうのゲーム");
         fs::current_path(u8"たろうのゲーム");
         WriteBytes("record.rck", kDamagedFile);
         WriteBytes(fs::path(u8"record - コピー.rck"), kOldFile);
         WriteBytes(TemporaryOf(EndedProcess(), 0), "half a save");
       },
       false,
       true,
       "record.rck",
       {"record - コピー.rck", "record.rck", "record.rck.bad"},
       [] {
         EXPECT_EQ(fs::current_path().filename(), fs::path(u8"たろうのゲーム"));
         ExpectKept("record.rck.bad", kDamagedFile);
         ExpectKept(fs::path(u8"record - コピー.rck"), kOldFile);
       }},
  };
  for (const Place& place : places) RunGame(place);
}

// The temporary files saves killed midway left: those of ended processes, of this one, and
// those far too old to be in use go; a running process's save in progress, and anything
// not named by this program, stay.
TEST(RecordFilePlacesOnWindows, StaleTemporariesAreCleared) {
  const long ended = EndedProcess();
  const PROCESS_INFORMATION running = StartProcess(CREATE_SUSPENDED);
  const long runner = long(running.dwProcessId);
  const std::vector<std::string> stale = {TemporaryOf(ended, 0), TemporaryOf(ended, 17),
                                          TemporaryOf(long(GetCurrentProcessId()), 3),
                                          TemporaryOf(runner, 4)};
  const std::string inProgress = TemporaryOf(runner, 5);
  const std::string folder = TemporaryOf(ended, 1);  // no plain file: not one of ours
  // A number past a long (32 bits here) is no process id this program writes.
  const std::string foreign = "record.rck.tmp.4294967295.0";
  std::vector<std::string> after = {"record.rck", inProgress, folder, foreign};
  std::sort(after.begin(), after.end());
  RunGame({"temporaries of ended and running saves",
           [&] {
             for (const std::string& name : stale) WriteBytes(name, "half a save");
             fs::last_write_time(TemporaryOf(runner, 4),
                                 fs::file_time_type::clock::now() - std::chrono::hours(2));
             WriteBytes(inProgress, "a save in progress");
             WriteBytes(foreign, "not ours to remove");
             fs::create_directory(folder);
           },
           false, true, "record.rck", after,
           [&] {
             ExpectKept(inProgress, "a save in progress");
             ExpectKept(foreign, "not ours to remove");
           }});
  TerminateProcess(running.hProcess, 0);
  CloseHandle(running.hProcess);
}

}  // namespace
