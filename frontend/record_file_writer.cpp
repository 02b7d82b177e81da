#include "frontend/record_file_writer.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "frontend/record_file_system.h"

namespace {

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

}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{record_file_system::CreateNew, record_file_system::Write,
                           record_file_system::Flush, record_file_system::Rename};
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
  // Makes the rename itself durable. The new file is already in place, so a failure here
  // changes nothing the game can act on and is not reported.
  record_file_system::FlushFolderOf(path);
  return true;
}
