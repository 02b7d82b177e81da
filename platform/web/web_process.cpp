// The process around the page: where the game's files are, and one game at a time.
#include <optional>

#include "platform/platform.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage.h"

namespace platform {
namespace {

// Whether another tab of the game had the game when this page asked.
bool& RefusedByOtherTab() {
  static bool refused = false;
  return refused;
}

}  // namespace

// The page has no command line of its own.
void TakeBackendOptions(int&, char**&) {}

// The site is an installed game: its artwork is unpacked from the site's data, and the
// ranking lives in the player's folder, which the browser keeps. The folder is read only
// once this page holds the game: a tab that reads it while another plays could later
// store that older copy over the other tab's saves.
std::optional<InstalledFolders> FindInstalledFolders() {
  RefusedByOtherTab() = tobimeku_page_take_game_lock() == 0;
  if (!RefusedByOtherTab()) web::LoadPlayerFolder();
  return InstalledFolders{web::kArtworkFolder, web::kPlayerFolder, {}, false};
}

// Another tab of the game holds the ranking: this page then says so and ends.
bool HandOverToRunningGame() { return RefusedByOtherTab(); }

}  // namespace platform
