// Replaces a file so that a crash, power loss or full disk at any moment leaves either the
// old file or the complete new one: the bytes go to a new file beside it, are flushed to
// the disk, and the new file is then renamed over the old.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/host_files.h"

// The system calls the replacement makes, so that tests can make any one of them fail and
// a Windows build can bring its own (host_files_posix.cpp holds the POSIX ones).
struct FileOps {
  int (*createNew)(const char* path);  // a new file for writing: descriptor, or -1
  long (*write)(int descriptor, const void* data, std::size_t size);
  int (*flush)(int descriptor);  // to the disk; 0 on success
  int (*close)(int descriptor);
  int (*rename)(const char* from, const char* to);  // replaces `to`
  // Moves `from` to `to` only while `to` does not exist (-1 with EEXIST when it does).
  int (*renameWithoutReplacing)(const char* from, const char* to);
  int (*remove)(const char* path);
  void (*flushFolder)(const char* path);  // makes renames in the folder of `path` durable

  static const FileOps& System();
};

// Temporary files are named "<file>.tmp.<process id>.<number>" beside the file.
inline constexpr std::string_view kTemporaryInfix = ".tmp.";

struct Replacement {
  // The file being replaced: the new one takes its owner and permissions. Null for a new
  // file, which takes the usual permissions.
  const PathFacts* original = nullptr;
  // Runs once the new bytes are safely on the disk, just before the rename; false stops
  // the replacement.
  std::function<bool()> beforeRename;
};

// True when `path` (no link: the caller follows links first) now holds exactly `bytes`. On
// false the old file (if any) is untouched and no temporary file is left behind.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const FileOps& ops = FileOps::System(),
                           const Replacement& replacement = {});
