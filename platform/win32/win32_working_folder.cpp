// The game's working folder holds res\ and record.rck. Explorer starts the program in its
// own folder, but a shortcut or a command prompt may start it elsewhere; then the folder
// of the .exe is used, as long as that one holds the artwork. It has to happen before
// main() runs, since the game reads record.rck while it is constructed, before any
// window exists: so this file is linked straight into the program (not the backend's
// library, whose tests must not move their working folder).
#include <windows.h>

#include <string>

namespace platform::win32 {
namespace {

bool HoldsArtwork(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW((folder + L"res").c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct WorkInTheProgramsFolder {
  WorkInTheProgramsFolder() {
    if (HoldsArtwork(L".\\")) return;
    std::wstring program(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()))) ==
           program.size())
      program.resize(program.size() * 2);
    program.resize(length);
    const std::size_t slash = program.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return;
    const std::wstring folder = program.substr(0, slash + 1);
    if (HoldsArtwork(folder)) SetCurrentDirectoryW(folder.c_str());
  }
};

const WorkInTheProgramsFolder workingFolder;

}  // namespace

}  // namespace platform::win32
