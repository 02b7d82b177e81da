// The operating system's file calls behind the record file: POSIX on Linux, the Win32
// calls on Windows, whose C library neither flushes to the disk nor renames over an
// existing file. Exactly one implementation is linked.
#pragma once

#include <cstddef>
#include <string>

namespace record_file_system {

// The file for reading, as raw bytes: descriptor, or -1.
int OpenForReading(const char* path);
// A new file for writing, failing when the name exists: descriptor, or -1 (errno EEXIST).
int CreateNew(const char* path);
long Write(int descriptor, const void* data, std::size_t size);
// To the disk; 0 on success.
int Flush(int descriptor);
// Renames `from` to `to`, replacing an existing `to` in one step; 0 on success.
int Rename(const char* from, const char* to);
// Makes a rename inside the folder of `path` durable where the system needs that.
void FlushFolderOf(const std::string& path);

}  // namespace record_file_system
