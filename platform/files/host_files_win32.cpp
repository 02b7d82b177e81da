// The Windows forms of the host file-system helpers and of the record file writer's system
// calls. The C library there neither flushes to the disk nor renames over an existing file,
// so those go through the Win32 calls. Paths are the game's paths, UTF-8 (platform/files/
// host_paths.h), handed to the wide calls.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "platform/files/host_files.h"

namespace {

std::wstring Wide(const char* path) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

// errno for a failed Win32 file call, as far as the callers tell the cases apart.
void SetErrnoFromLastError() {
  switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    default:
      errno = EACCES;
      break;
  }
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME;
}

// Binary: the C library would otherwise turn line ends into CR LF and back.
int CreateNew(const char* path) {
  return ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

// Shared with readers but with no other writer while the new bytes go in. A pipe or device
// is refused untouched. The handle then becomes a binary descriptor of the C library, as
// the writer's other calls take.
int OpenExisting(const char* path) {
  const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return -1;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    errno = EINVAL;
    return -1;
  }
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) CloseHandle(file);
  return descriptor;
}

long WriteAt(int descriptor, const void* data, std::size_t size, std::uint64_t offset) {
  if (offset > std::uint64_t(INT64_MAX) ||
      ::_lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) < 0) {
    errno = EINVAL;
    return -1;
  }
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return ::_write(descriptor, data, chunk);
}

int Cut(int descriptor, std::uint64_t length) {
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  if (file == INVALID_HANDLE_VALUE || length > std::uint64_t(INT64_MAX) ||
      !SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    errno = EIO;
    return -1;
  }
  return 0;
}

int Flush(int descriptor) { return ::_commit(descriptor); }

int Close(int descriptor) { return ::_close(descriptor); }

// The write-through flag returns only once the rename is on the disk, so the folder needs
// no flush of its own.
int Rename(const char* from, const char* to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  SetErrnoFromLastError();
  return -1;
}

// Without MOVEFILE_REPLACE_EXISTING the system refuses an existing `to` in the same step.
int RenameWithoutReplacing(const char* from, const char* to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  SetErrnoFromLastError();
  return -1;
}

int Remove(const char* path) {
  if (DeleteFileW(Wide(path).c_str())) return 0;
  SetErrnoFromLastError();
  return -1;
}

void FlushFolder(const char*) {}

// Seconds since 1601 of a file time.
double Seconds(const FILETIME& time) {
  const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return double(ticks) / 1e7;
}

}  // namespace

const FileOps& FileOps::System() {
  static const FileOps ops{CreateNew, OpenExisting,           WriteAt, Cut,        Flush, Close,
                           Rename,    RenameWithoutReplacing, Remove,  FlushFolder};
  return ops;
}

PathFacts InspectPath(const std::string& path) {
  PathFacts facts;
  const std::wstring wide = Wide(path.c_str());
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
    facts.kind = IsMissing(GetLastError()) ? PathKind::Missing : PathKind::Unknown;
    return facts;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    // The read-only attribute means nothing on a folder; its access rules decide.
    facts.kind = PathKind::Folder;
    facts.readable = facts.writable = true;
    facts.permissions = 0777;
    return facts;
  }
  facts.kind = PathKind::RegularFile;
  facts.attributes = data.dwFileAttributes;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    facts.readable = true;
    if (GetFileType(file) != FILE_TYPE_DISK) facts.kind = PathKind::Device;
    CloseHandle(file);
  }
  // A file the player marked read-only is one the game may not write.
  facts.writable = !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  facts.permissions = facts.writable ? 0666 : 0444;
  return facts;
}

// A save replaces what is at the path itself: symbolic links need a privilege to make on
// Windows and players do not put one in the game's folder.
std::optional<std::string> FollowLinks(const std::string& path) { return path; }

ReadOutcome ReadRegularFile(const std::string& path, std::size_t limit,
                            std::unique_ptr<std::uint8_t[]>& bytes, std::size_t& size) {
  size = 0;
  const std::wstring wide = Wide(path.c_str());
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return IsMissing(GetLastError()) ? ReadOutcome::Missing : ReadOutcome::CannotOpen;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ReadOutcome::NotARegularFile;
  // Opening never waits: a busy pipe fails at once.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return IsMissing(GetLastError()) ? ReadOutcome::Missing : ReadOutcome::CannotOpen;
  }
  ReadOutcome outcome = ReadOutcome::Read;
  LARGE_INTEGER length{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    outcome = ReadOutcome::NotARegularFile;
  } else if (!GetFileSizeEx(file, &length)) {
    outcome = ReadOutcome::Failed;
  } else if (length.QuadPart < 0 || std::uint64_t(length.QuadPart) > limit) {
    outcome = ReadOutcome::TooLarge;
  } else {
    const auto total = static_cast<std::size_t>(length.QuadPart);
    bytes.reset(new (std::nothrow) std::uint8_t[total + 1]());
    if (!bytes) outcome = ReadOutcome::Failed;
    while (bytes && size < total) {
      DWORD got = 0;
      const DWORD want = DWORD(std::min<std::size_t>(total - size, 0x40000000u));
      if (!ReadFile(file, bytes.get() + size, want, &got, nullptr)) {
        outcome = ReadOutcome::Failed;
        break;
      }
      if (got == 0) break;
      size += got;
    }
  }
  CloseHandle(file);
  return outcome;
}

// The new file takes the folder's inherited access rules, as the file it replaces did; a
// read-only file is never replaced. A file the player hid stays hidden: its hidden and
// system attributes go over to the new file, which the rename then carries into place.
void MatchOwnerAndPermissions(int descriptor, const PathFacts& original) {
  const DWORD carried = original.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  if (carried == 0) return;
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (file == INVALID_HANDLE_VALUE) return;
  // Zero times are left as they are; the new bytes still want backing up (archive).
  FILE_BASIC_INFO info{};
  info.FileAttributes = carried | FILE_ATTRIBUTE_ARCHIVE;
  SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
}

std::optional<double> RegularFileAgeSeconds(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Wide(path.c_str()).c_str(), GetFileExInfoStandard, &data))
    return std::nullopt;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
    return std::nullopt;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return Seconds(now) - Seconds(data.ftLastWriteTime);
}

// A long has 32 bits here, so every positive one is a possible process id.
bool IsLiveProcess(long pid) {
  if (pid <= 0) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
  // One this user may not look at still runs.
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD exitCode = 0;
  const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

long OwnProcessId() { return long(GetCurrentProcessId()); }
