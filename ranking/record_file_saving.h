// Saving the record file without ever destroying what the player had. The save looks at
// what lies at the file's place at the moment it would replace it:
// - nothing, an empty file, or the record file the ranking in memory came from (the very
//   bytes it was loaded from, or that a save of it last wrote): replaced atomically; a
//   replaced file keeps its owner and permissions;
// - a file this process may not read or may not write: left as it is, and the save fails;
// - a file that does not load (foreign or damaged, far too large), a record file with any
//   other bytes (none could be read when the game started, or another program has put one
//   there since), or at the file's own name a folder, pipe or socket: kept aside under
//   "<name>.bad" (numbered when that is taken), then the new file takes its place;
// - a device, or a folder, pipe or socket reached through a link: left, the save fails.
// A symbolic link keeps working: the new file replaces the link's target, in the target's
// folder. A save that goes ahead first clears the stale temporary files that saves killed
// midway left there; a refused save touches nothing.
//
// A folder the player may not write (one prepared by someone else, holding a record file
// the player may write) refuses the new file beside the old, and nothing can be kept aside
// in it either. There an empty file, or the record file the ranking came from, is written in
// place: the new bytes over the old, then the file cut to their length and flushed to the
// disk; it keeps its owner and permissions, and the save succeeds with no temporary left. A
// save killed before the cut leaves the new ranking followed by the rest of the old file
// after its NUL, which loading ignores. A failure midway (the disk failing) puts the old
// bytes back and the save fails. Any other file in such a folder is left as it is, and the
// save fails.
//
// The choice to keep a file aside is made here rather than when the game starts, because
// only here is it known what the new file would replace: loading stays a pure read, a file
// the player mends or replaces while the game runs is judged as it then is, and nothing
// moves unless a new file is really written. A ranking in memory holds only what it was
// loaded from, so replacing a record file it was not loaded from would lose that file's
// results: the caller says which bytes its ranking came from, and a record file that holds
// anything else is the player's too. The new bytes are on the disk before the old file
// moves, and the move never replaces anything, so at every moment the old bytes are under
// the record file's name or under the kept name. Only a file the ranking holds everything of
// is ever written in place, so a save cut short there loses nothing the ranking in memory
// lacks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ranking/record_file_reader.h"
#include "ranking/record_file_writer.h"

// True when the record file at `path` now holds exactly `bytes`. `cameFrom` is the record
// file the caller's ranking came from: the bytes it was loaded from or last saved as, or
// nullopt when it came from no record file.
bool SaveRecordFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const std::optional<RecordFileBytes>& cameFrom,
                    const FileOps& ops = FileOps::System());
