// The process around the page: where the game's files are, and one game at a time.
#include "platform/web/web_page.h"
#include "platform/web/web_state.h"
#include "platform/web/web_storage.h"

namespace platform {

// The page has no command line of its own.
void TakeBackendOptions(int&, char**&) {}

// The site is an installed game: its artwork is unpacked from the site's data, and the
// ranking lives in the player's folder, which the browser keeps.
std::optional<InstalledFolders> FindInstalledFolders() {
  web::LoadPlayerFolder();
  return InstalledFolders{web::kArtworkFolder, web::kPlayerFolder, {}, false};
}

// Another tab of the game holds the ranking: this page then says so and ends.
bool HandOverToRunningGame() { return tobimeku_page_take_game_lock() == 0; }

}  // namespace platform
