#include "ranking/record_file_writer.h"

#include <atomic>
#include <cerrno>

namespace {

// Writes `bytes` at the file's start.
bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes, const FileOps& ops) {
  std::uint64_t offset = 0;
  while (!bytes.empty()) {
    const long written = ops.writeAt(descriptor, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

// Makes the open file hold exactly `bytes`: written over what it holds, then cut to their
// length and flushed to the disk. The few hundred bytes of a record file lie in the file's
// first page, which the system writes whole or not at all when the process is killed.
bool Overwrite(int descriptor, std::span<const std::uint8_t> bytes, const FileOps& ops) {
  return WriteAll(descriptor, bytes, ops) && ops.cut(descriptor, bytes.size()) == 0 &&
         ops.flush(descriptor) == 0;
}

// Writes `bytes` over the existing file at `path`, which holds `bytesNow`; those go back
// when the new bytes cannot all be written.
bool WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes,
                  std::span<const std::uint8_t> bytesNow, const FileOps& ops) {
  const int descriptor = ops.openExisting(path.c_str());
  if (descriptor < 0) return false;
  bool written = Overwrite(descriptor, bytes, ops);
  if (!written) {
    const int error = errno;
    Overwrite(descriptor, bytesNow, ops);
    errno = error;
  }
  written = ops.close(descriptor) == 0 && written;
  return written;
}

// Whether a failed create means that the folder refuses new files to this process: its
// permissions (EACCES), or a rule of the system such as an immutable folder (EPERM). A
// read-only file system (EROFS) refuses writing to the file as well, and any other failure
// (a full disk, an I/O error) is no reason to give up the atomic replacement.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

// A name beside `path` that no other save (of this or another process) uses at the same
// time; a stale one left by a crash is skipped by the exclusive create.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTemporaryInfix) + std::to_string(OwnProcessId()) + "." +
         std::to_string(counter++);
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const FileOps& ops, const Replacement& replacement) {
  constexpr unsigned kAttempts = 8;
  std::string temporary;
  int descriptor = -1;
  for (unsigned attempt = 0; attempt < kAttempts && descriptor < 0; ++attempt) {
    temporary = TemporaryName(path);
    descriptor = ops.createNew(temporary.c_str());
    if (descriptor < 0 && errno != EEXIST) {
      if (replacement.inPlaceWhenFolderRefuses && FolderRefuses(errno)) {
        return WriteInPlace(path, bytes, replacement.bytesNow, ops);
      }
      return false;
    }
  }
  if (descriptor < 0) return false;

  if (replacement.original) MatchOwnerAndPermissions(descriptor, *replacement.original);
  bool written = WriteAll(descriptor, bytes, ops) && ops.flush(descriptor) == 0;
  written = ops.close(descriptor) == 0 && written;
  if (!written || (replacement.beforeRename && !replacement.beforeRename()) ||
      ops.rename(temporary.c_str(), path.c_str()) != 0) {
    ops.remove(temporary.c_str());
    return false;
  }
  // The new file is already in place, so a failure to make the rename durable changes
  // nothing the game can act on and is not reported.
  ops.flushFolder(path.c_str());
  return true;
}
