// Where the game works, that is, where it keeps its ranking (record.rck) and which folder
// "res" leads to.
//
// A game whose program names a folder of its own (on Windows: the .exe with res\ beside
// it, as the zip and the installer lay it out) reads its artwork from there, wherever it
// was started from, and works:
//   - beside the .exe, as a portable copy keeps its ranking with it, when that folder is
//     writable for the player and does not lie where installed programs go (Program Files,
//     or %LOCALAPPDATA%\Programs, where the installer puts the game);
//   - otherwise in the player's own folder (%APPDATA%\tobimeku, created when missing): an
//     installed game, or one in a folder the player may not write (a read-only share),
//     still keeps its ranking there rather than failing to save at every end.
// Any other game (Linux) started in a folder that holds the artwork works there;
// otherwise, when it is installed, it works in the player's own folder for it (created
// when missing) and reads the artwork from the installed data folder. When no folder has
// the artwork it stays where it was started, so that the start-up check reports the missing
// files. A player's folder that cannot be made leaves the game where it would work without
// it: beside its program, or where it was started.
#pragma once

#include <string>

#include "platform/files/host_paths.h"

// Whether the player may make files in a folder now; tests give their own answer.
using FolderWritableCheck = bool (*)(const std::string& folder);

// Decides, enters the chosen working directory and points "res" at the artwork. Runs
// before anything reads a file of the game (the ranking is read when the Game is made).
void ChooseGameFolders(FolderWritableCheck writable = CanCreateFilesIn);
