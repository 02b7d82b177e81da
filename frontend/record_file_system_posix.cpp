/*
 * Thin POSIX wrappers that pass results and errno straight through, so retrying and short writes
 * are left to the caller.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "frontend/record_file_system.h"

namespace record_file_system {

int OpenForReading(const char* path) {
  return ::open(path, O_RDONLY | O_CLOEXEC);
}

int CreateNew(const char* path) {
  // O_EXCL makes the existence check and the creation one step, so an existing file is never
  // opened.
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long Write(int descriptor, const void* data, std::size_t size) {
  return static_cast<long>(::write(descriptor, data, size));
}

int Flush(int descriptor) {
  return ::fsync(descriptor);
}

int Rename(const char* from, const char* to) {
  return std::rename(from, to);
}

void FlushFolderOf(const std::string& path) {
  // Syncing a file does not cover its folder entry, hence the separate folder sync. A bare
  // "record.rck" has no parent path and means the working directory.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace record_file_system
