// The process around the window on Windows: no backend options, the game's files beside
// its .exe, and one running game per player.
#include <shlobj.h>

#include <initializer_list>
#include <string>

#include "platform/common/narrow_text_win32.h"
#include "platform/win32/win32_state.h"

namespace platform {
namespace {

// Names every copy of this game started by one user in one session agree on.
constexpr wchar_t kRunningGameMutex[] = L"Local\\io.github.tobimeku.Tobimeku";

std::wstring ProgramFolder() {
  std::wstring program(MAX_PATH, L'\0');
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()))) ==
         program.size())
    program.resize(program.size() * 2);
  program.resize(length);
  const std::size_t slash = program.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path) folder = path;
  CoTaskMemFree(path);
  return folder;
}

// One spelling for every way of naming a folder: full, with long names rather than 8.3
// ones, and without a trailing backslash, so that two names of one folder compare equal.
std::wstring Spelled(const std::wstring& path) {
  if (path.empty()) return path;
  std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
  if (full.empty()) return path;
  full.resize(GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr));
  std::wstring longer(GetLongPathNameW(full.c_str(), nullptr, 0), L'\0');
  if (!longer.empty()) {
    longer.resize(GetLongPathNameW(full.c_str(), longer.data(), DWORD(longer.size())));
    if (!longer.empty()) full = longer;
  }
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// Whether `path` is `folder` or lies inside it; letter case does not count, as on the file
// system.
bool IsWithin(const std::wstring& path, const std::wstring& folder) {
  if (folder.empty() || path.size() < folder.size()) return false;
  const int length = int(folder.size());
  if (CompareStringOrdinal(path.data(), length, folder.data(), length, TRUE) != CSTR_EQUAL)
    return false;
  return path.size() == folder.size() || path[folder.size()] == L'\\' || folder.back() == L'\\';
}

// Where installed programs go: both Program Files folders (programs for every user, which
// only administrators change) and the player's own programs folder, where the game's
// installer puts it.
bool InInstalledPlace(const std::wstring& program) {
  const std::wstring local = KnownFolder(FOLDERID_LocalAppData);
  for (const std::wstring& place :
       {KnownFolder(FOLDERID_ProgramFiles), KnownFolder(FOLDERID_ProgramFilesX86),
        KnownFolder(FOLDERID_UserProgramFiles), local.empty() ? local : local + L"\\Programs"}) {
    if (IsWithin(program, Spelled(place))) return true;
  }
  return false;
}

}  // namespace

void TakeBackendOptions(int&, char**&) {}

// The game comes as a folder of its own: the .exe with res\ beside it. Started elsewhere (a
// shortcut, a command prompt), it still finds them there.
std::optional<InstalledFolders> FindInstalledFolders() {
  const std::wstring folder = Spelled(ProgramFolder());
  if (folder.empty()) return std::nullopt;
  const DWORD attributes = GetFileAttributesW((folder + L"\\res").c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  const std::string program = NarrowOfWide(folder);
  if (program.empty()) return std::nullopt;
  // Without a roaming folder (a broken profile) the program's folder is all there is.
  const std::wstring roaming = KnownFolder(FOLDERID_RoamingAppData);
  const std::string work = roaming.empty() ? program : NarrowOfWide(roaming + L"\\tobimeku");
  return InstalledFolders{program + "\\res", work, program, InInstalledPlace(folder)};
}

bool HandOverToRunningGame() {
  // Held until the process ends; the system closes it then.
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, kRunningGameMutex);
  if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return false;
  CloseHandle(mutex);
  // The running copy may still be making its window; then there is nothing to raise yet.
  if (HWND running = FindWindowW(win32::kWindowClass, nullptr)) {
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
  }
  return true;
}

}  // namespace platform
