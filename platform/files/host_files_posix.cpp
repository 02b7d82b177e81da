// The POSIX forms of the host file-system helpers and of the record file writer's system
// calls.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>

#include "platform/files/host_files.h"

namespace {

PathKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::RegularFile;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::Device;
  return PathKind::Other;
}

int CreateNew(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// The caller has followed the links already: a link found here now was put by another
// program, and is not written through. Without O_NONBLOCK, opening a pipe put here would
// wait for a reader that may never come.
int OpenExisting(const char* path) {
  const int descriptor = ::open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status {};
  int error = 0;
  if (::fstat(descriptor, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = EINVAL;
  }
  if (error == 0) return descriptor;
  ::close(descriptor);
  errno = error;
  return -1;
}

long WriteAt(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
  if (offset > std::uint64_t(std::numeric_limits<off_t>::max())) {
    errno = EFBIG;
    return -1;
  }
  return static_cast<long>(::pwrite(descriptor, data, size, off_t(offset)));
}

int Cut(int descriptor, std::uint64_t length) {
  if (length > std::uint64_t(std::numeric_limits<off_t>::max())) {
    errno = EFBIG;
    return -1;
  }
  return ::ftruncate(descriptor, off_t(length));
}

int Flush(int descriptor) { return ::fsync(descriptor); }

int Close(int descriptor) { return ::close(descriptor); }

int Rename(const char* from, const char* to) { return std::rename(from, to); }

// renameat2 refuses atomically when `to` exists. Where it is missing (the browser's C
// library) or the file system lacks it, a hard link does the same for a file; a folder,
// and a file on a file system without hard links (the browser's), get a look before the
// move.
int RenameWithoutReplacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat status {};
  if (::lstat(from, &status) != 0) return -1;
  if (!S_ISDIR(status.st_mode)) {
    if (::link(from, to) == 0) return ::unlink(from);
    if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  }
  if (::lstat(to, &status) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from, to);
}

int Remove(const char* path) { return ::unlink(path); }

// Makes a rename in the folder of `path` durable.
void FlushFolder(const char* path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Reads up to `size` bytes; false on a read error.
bool ReadAll(int descriptor, std::uint8_t* into, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = ::read(descriptor, into + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += std::size_t(n);
  }
  return true;
}

}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{CreateNew, OpenExisting,           WriteAt, Cut,        Flush, Close,
                           Rename,    RenameWithoutReplacing, Remove,  FlushFolder};
  return ops;
}

PathFacts InspectPath(const std::string& path) {
  PathFacts facts;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    facts.kind = (errno == ENOENT || errno == ENOTDIR) ? PathKind::Missing : PathKind::Unknown;
    return facts;
  }
  facts.kind = KindOf(status.st_mode);
  facts.readable = ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
  facts.writable = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  facts.permissions = status.st_mode & 0777;
  facts.owner = status.st_uid;
  facts.group = status.st_gid;
  return facts;
}

std::optional<std::string> FollowLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path at = path;
  // The system's own limit on links followed in one look-up.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at.string();
    const fs::path next = fs::read_symlink(at, error);
    if (error) return std::nullopt;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return std::nullopt;
}

ReadOutcome ReadRegularFile(const std::string& path, std::size_t limit,
                            std::unique_ptr<std::uint8_t[]>& bytes, std::size_t& size) {
  size = 0;
  // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
    return ReadOutcome::CannotOpen;
  }
  struct stat status {};
  ReadOutcome outcome = ReadOutcome::Read;
  if (::fstat(descriptor, &status) != 0) {
    outcome = ReadOutcome::Failed;
  } else if (!S_ISREG(status.st_mode)) {
    outcome = ReadOutcome::NotARegularFile;
  } else if (status.st_size < 0 || std::uintmax_t(status.st_size) > limit) {
    outcome = ReadOutcome::TooLarge;
  } else {
    const auto length = static_cast<std::size_t>(status.st_size);
    bytes.reset(new (std::nothrow) std::uint8_t[length + 1]());
    if (!bytes || !ReadAll(descriptor, bytes.get(), length, size)) outcome = ReadOutcome::Failed;
  }
  ::close(descriptor);
  return outcome;
}

void MatchOwnerAndPermissions(int descriptor, const PathFacts& original) {
  if (original.kind != PathKind::RegularFile) return;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return;
  if (status.st_uid != original.owner || status.st_gid != original.group) {
    // Only a privileged process may give a file away; otherwise it stays this user's.
    if (::fchown(descriptor, original.owner, original.group) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(descriptor, uid_t(-1), original.group);
    }
  }
  ::fchmod(descriptor, original.permissions);
}

std::optional<double> RegularFileAgeSeconds(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return std::difftime(std::time(nullptr), status.st_mtime);
}

bool IsLiveProcess(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

long OwnProcessId() { return long(::getpid()); }
