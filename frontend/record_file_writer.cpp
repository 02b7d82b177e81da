#include "frontend/record_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

int CreateNew(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long Write(int descriptor, const void* data, std::size_t size) {
  return static_cast<long>(::write(descriptor, data, size));
}

int Flush(int descriptor) { return ::fsync(descriptor); }

int Rename(const char* from, const char* to) { return std::rename(from, to); }

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes, const FileOps& ops) {
  while (!bytes.empty()) {
    const long written = ops.write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// A name beside `path` that no other save (of this or another process) uses at the same
// time; a stale one left by a crash is skipped by O_EXCL.
std::string TemporaryName(const std::string& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++) + "." +
         std::to_string(attempt);
}

// Makes the rename itself durable. The new file is already in place, so a failure here
// changes nothing the game can act on and is not reported.
void FlushFolderOf(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{CreateNew, Write, Flush, Rename};
  return ops;
}

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const FileOps& ops) {
  constexpr unsigned kAttempts = 8;
  std::string temporary;
  int descriptor = -1;
  for (unsigned attempt = 0; attempt < kAttempts && descriptor < 0; ++attempt) {
    temporary = TemporaryName(path, attempt);
    descriptor = ops.createNew(temporary.c_str());
    if (descriptor < 0 && errno != EEXIST) return false;
  }
  if (descriptor < 0) return false;

  bool written = WriteAll(descriptor, bytes, ops) && ops.flush(descriptor) == 0;
  written = ::close(descriptor) == 0 && written;
  if (!written || ops.rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  FlushFolderOf(path);
  return true;
}
