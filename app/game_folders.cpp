#include "app/game_folders.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files/host_paths.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Makes `folder` when missing and enters it; false when either fails.
bool Enter(const std::string& folder) {
  const fs::path path = HostFsPath(folder);
  std::error_code error;
  fs::create_directories(path, error);
  if (error) return false;
  fs::current_path(path, error);
  return !error;
}

}  // namespace

void ChooseGameFolders(FolderWritableCheck writable) {
  const std::optional<platform::InstalledFolders> installed = platform::FindInstalledFolders();
  if (installed && !installed->program.empty()) {
    SetArtworkFolder(installed->artwork);
    const bool portable = !installed->installedPlace && writable(installed->program);
    if (!portable && Enter(installed->work)) return;
    // Here the save at the end may fail, and says so; the ranking there is still read.
    Enter(installed->program);
    return;
  }
  if (PathExists("RES", true)) return;
  if (!installed) return;
  SetArtworkFolder(installed->artwork);
  // Without its own folder the game still plays where it was started; the ranking is then
  // written there, as it would be for a game started from a folder with the artwork.
  Enter(installed->work);
}
