// Saving the record file without ever destroying what the player had. The save looks at
// what lies at the file's place at the moment it would replace it:
// - nothing, an empty file or a record file: replaced atomically; a replaced file keeps
//   its owner and permissions;
// - a file this process may not read or may not write: left as it is, and the save fails;
// - a file that does not load (foreign or damaged, far too large), or at the file's own
//   name a folder, pipe or socket: kept aside under "<name>.bad" (numbered when that is
//   taken), then the new file takes its place;
// - a device, or a folder, pipe or socket reached through a link: left, the save fails.
// A symbolic link keeps working: the new file replaces the link's target, in the target's
// folder. A save that goes ahead first clears the stale temporary files that saves killed
// midway left there; a refused save touches nothing.
//
// The choice to keep a file aside is made here rather than when the game starts, because
// only here is it known what the new file would replace: loading stays a pure read, a file
// the player mends or replaces while the game runs is judged as it then is, and nothing
// moves unless a new file is really written. The new bytes are on the disk before the old
// file moves, and the move never replaces anything, so at every moment the old bytes are
// under the record file's name or under the kept name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "frontend/record_file_writer.h"

// True when the record file at `path` now holds exactly `bytes`.
bool SaveRecordFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const FileOps& ops = FileOps::System());
