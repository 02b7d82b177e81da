#include "app/game_folders.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/files/host_paths.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

void ChooseGameFolders() {
  if (PathExists("RES", true)) return;
  std::optional<platform::InstalledFolders> installed = platform::FindInstalledFolders();
  if (!installed) return;
  SetArtworkFolder(installed->artwork);
  // Without its own folder the game still plays where it was started; the ranking is then
  // written there, as it would be for a game started from a folder with the artwork.
  std::error_code error;
  fs::create_directories(installed->work, error);
  if (!error) fs::current_path(installed->work, error);
}
