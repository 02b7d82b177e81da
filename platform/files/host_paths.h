// The game names its files Windows-style (".\res\card_parts.grk", the folder "RES"),
// relative to the working directory. HostPath maps such a name to this system's form.
//
// Every path the game keeps in a std::string is UTF-8 on Windows (on POSIX systems the
// file system's own bytes, which are UTF-8 in practice). Windows' narrow file calls and
// std::filesystem's narrow paths take the ANSI code page instead, which cannot spell every
// folder a player may choose (Japanese in a Western code page, accented letters in the
// Japanese one): a path therefore reaches the system only through HostFsPath,
// OpenRegularFileForReading or the wide Win32 calls, and comes back from std::filesystem only
// through Utf8Of.
#pragma once

#include <cstdio>
#include <filesystem>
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

// A game path (UTF-8) as std::filesystem takes it, and a std::filesystem path back as a game
// path.
std::filesystem::path HostFsPath(std::string_view path);
std::string Utf8Of(const std::filesystem::path& path);

// A plain file at a game path opened for reading in binary, as std::fopen(path, "rb") would
// (_wfopen on Windows). Null when it cannot be opened or is no plain file: a pipe, socket or
// device put where a file should be is refused at once, never waited on.
std::FILE* OpenRegularFileForReading(const std::string& path);

// Whether this process may make new files in `folder` now, found out by making and removing
// a file of a name nothing else uses. Only trying tells: the mode bits and the read-only
// attribute say nothing of a Windows folder's access rules, of a read-only share or a
// read-only mounted disk.
bool CanCreateFilesIn(const std::string& folder);
