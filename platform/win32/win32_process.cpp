// The process around the window on Windows: no backend options, the game's files beside
// its .exe, and one running game per player.
#include <algorithm>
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

}  // namespace

void TakeBackendOptions(int&, char**&) {}

// The game is unzipped as a folder of its own: the .exe with res\ beside it, and the
// ranking written there. Started elsewhere (a shortcut, a command prompt), it works in the
// .exe's folder.
std::optional<InstalledFolders> FindInstalledFolders() {
  const std::wstring folder = ProgramFolder();
  if (folder.empty()) return std::nullopt;
  const DWORD attributes = GetFileAttributesW((folder + L"\\res").c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  const std::string narrow = NarrowPath(folder);
  if (narrow.empty()) return std::nullopt;
  return InstalledFolders{narrow + "\\res", narrow};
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
