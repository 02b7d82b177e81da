// Replaces a file so that a crash, power loss or full disk at any moment leaves either the
// old file or the complete new one: the bytes go to a new file beside it, are flushed to
// the disk, and the new file is then renamed over the old.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The system calls the replacement makes, so that tests can make any one of them fail.
struct FileOps {
  int (*createNew)(const char* path);  // a new file for writing: descriptor, or -1
  long (*write)(int descriptor, const void* data, std::size_t size);
  int (*flush)(int descriptor);  // to the disk; 0 on success
  int (*rename)(const char* from, const char* to);

  static const FileOps& System();
};

// True when `path` now holds exactly `bytes`. On false the old file (if any) is untouched
// and no temporary file is left behind.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const FileOps& ops = FileOps::System());
