// The questions and moves on the host's file system that keeping the record file safe needs
// beyond plain writing: what a path names, where its links lead, a bounded read that never
// blocks, a rename that never replaces, and whether a process still runs. The POSIX forms
// live in host_files_posix.cpp; a Windows build supplies its own file with these
// declarations (its rename without replacing is the system's plain move).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

enum class PathKind {
  Missing,      // nothing there (or a link to nothing)
  RegularFile,  // a plain file
  Folder,
  Device,   // a character or block device: never moved or replaced
  Other,    // a named pipe or a socket
  Unknown,  // the system would not say (no search permission on a folder, an I/O error)
};

// What a path names, following links; the access bits answer for this process as it runs.
struct PathFacts {
  PathKind kind = PathKind::Missing;
  bool readable = false;
  bool writable = false;
  std::uint32_t permissions = 0;  // the file's mode bits (0777 part)
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t attributes = 0;  // Windows: the file's attribute bits (hidden, system, ...)
};

PathFacts InspectPath(const std::string& path);

// Where writing to `path` really lands: the end of its chain of symbolic links (which need
// not exist yet), or `path` itself when it is no link. Nullopt when the chain never ends.
std::optional<std::string> FollowLinks(const std::string& path);

// Reads a whole plain file of at most `limit` bytes into `bytes` (allocated one byte longer
// and NUL-terminated there), without ever waiting on a pipe or a device.
enum class ReadOutcome {
  Read,             // `bytes` holds `size` bytes (0 for an empty file)
  Missing,          // no file, or a link to nothing
  CannotOpen,       // something is there that could not be opened (no read permission)
  NotARegularFile,  // a folder, pipe, socket or device
  TooLarge,         // more than `limit` bytes
  Failed,           // a read error, or no memory for the bytes
};
ReadOutcome ReadRegularFile(const std::string& path, std::size_t limit,
                            std::unique_ptr<std::uint8_t[]>& bytes, std::size_t& size);

// Gives a newly written file (open as `descriptor`) the owner and permissions of the file
// it is about to replace, as far as this process may; a file it may not give away keeps
// this process as owner. On Windows these are the hidden and system attributes.
void MatchOwnerAndPermissions(int descriptor, const PathFacts& original);

// Modification age in seconds of a plain file that is not a link; nullopt for anything else.
std::optional<double> RegularFileAgeSeconds(const std::string& path);

// Whether process `pid` runs now, as far as this process can tell (one owned by another
// user counts as running).
bool IsLiveProcess(long pid);
long OwnProcessId();

// The system calls that replacing a file atomically makes (ranking/record_file_writer.h),
// gathered so that tests can make any one of them fail; host_files_posix.cpp and
// host_files_win32.cpp hold each system's own.
struct FileOps {
  int (*createNew)(const char* path);  // a new file for writing: descriptor, or -1
  // An existing plain file opened for writing, its bytes left as they are: descriptor, or
  // -1. It never makes a file, and refuses anything but a plain file.
  int (*openExisting)(const char* path);
  // Writes at `offset` from the file's start: the count written, or -1.
  long (*writeAt)(int descriptor, const void* data, std::size_t size, std::uint64_t offset);
  // Sets the file's end at `length`: 0 on success.
  int (*cut)(int descriptor, std::uint64_t length);
  int (*flush)(int descriptor);  // to the disk; 0 on success
  int (*close)(int descriptor);
  int (*rename)(const char* from, const char* to);  // replaces `to`
  // Moves `from` to `to` only while `to` does not exist (-1 with EEXIST when it does).
  int (*renameWithoutReplacing)(const char* from, const char* to);
  int (*remove)(const char* path);
  void (*flushFolder)(const char* path);  // makes renames in the folder of `path` durable

  static const FileOps& System();
};
