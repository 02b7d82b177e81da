// The game names its files Windows-style (".\res\card_parts.grk", the folder "RES"),
// relative to the working directory. HostPath maps such a name to this system's form.
#pragma once

#include <string>
#include <string_view>

// "\" becomes "/", a leading ".\" is dropped, and on a case-sensitive file system each part
// that does not exist as spelled takes the spelling of an entry that differs from it only
// in letter case (so "RES" finds the "res" folder the artwork is loaded from).
std::string HostPath(std::string_view windowsPath);

// Whether the path exists and is a folder (wantDirectory) or anything but a folder.
bool PathExists(std::string_view windowsPath, bool wantDirectory);

// Where the folder "res" (in any letter case) leads from now on: an installed game works in
// the player's own folder and reads its artwork from the installed data folder. Empty (the
// default) means the "res" folder in the working directory.
void SetArtworkFolder(std::string folder);
