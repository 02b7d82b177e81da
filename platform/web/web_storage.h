// The player's folder in the browser: a folder of the page's file system that the
// browser's persistent storage (IndexedDB) keeps across reloads and closed windows.
#pragma once

#include <string>

namespace platform::web {

// Where the game keeps its ranking in the page.
inline constexpr char kPlayerFolder[] = "/home/web_user/tobimeku";
// Where the site's artwork is unpacked when the page loads.
inline constexpr char kArtworkFolder[] = "/tobimeku/res";

// Reads the browser's copy of the player's folder into kPlayerFolder (made when missing);
// false when it could not be read (the folder then lasts as long as the page, nothing is
// written back, and the page tells the player so).
bool LoadPlayerFolder();
// Hands the player's folder back to the browser's storage when a file there changed (a
// ranking saved, a damaged file kept aside) since it was last handed back.
void SaveStorageWhenChanged();

}  // namespace platform::web
