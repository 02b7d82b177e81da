// The Windows forms of the host path helpers: a game path is UTF-8 and reaches the system
// through the wide calls, never through the ANSI code page.
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/files/host_paths.h"

namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const std::string& path) {
  const std::wstring widePath = Wide(path);
  if (widePath.empty()) return nullptr;
  std::FILE* file = ::_wfopen(widePath.c_str(), L"rb");
  if (!file) return nullptr;
  // A device's name ("CON", "NUL") opens too; it is no file of the game's.
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// The file goes with its handle (delete on close), so even a process ended at the wrong
// moment leaves nothing behind.
bool CanCreateFilesIn(const std::string& folder) {
  const std::wstring stem =
      Wide(folder) + L"\\.tobimeku-write-check." + std::to_wstring(GetCurrentProcessId()) + L".";
  for (int number = 0; number < 100; ++number) {
    const std::wstring probe = stem + std::to_wstring(number);
    const HANDLE file = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}
