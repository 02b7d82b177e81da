// Replaces a file so that a crash, power loss or full disk at any moment leaves either the
// old file or the complete new one: the bytes go to a new file beside it, are flushed to
// the disk, and the new file is then renamed over the old. Where the folder refuses a new
// file, a caller may let the bytes be written into the old file itself instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/host_files.h"

// Temporary files are named "<file>.tmp.<process id>.<number>" beside the file.
inline constexpr std::string_view kTemporaryInfix = ".tmp.";

struct Replacement {
  // The file being replaced: the new one takes its owner and permissions. Null for a new
  // file, which takes the usual permissions.
  const PathFacts* original = nullptr;
  // Runs once the new bytes are safely on the disk, just before the rename; false stops
  // the replacement.
  std::function<bool()> beforeRename;
  // When the folder refuses the new file beside the old (the player may not write there),
  // the bytes are written into the old file itself: it is emptied, written and flushed to
  // the disk. A failure midway then leaves it cut short, as there is nowhere else to stage
  // the bytes, so this is only for a file whose bytes the caller holds itself. Not with
  // `beforeRename`, which is then never run.
  bool inPlaceWhenFolderRefuses = false;
};

// True when `path` (no link: the caller follows links first) now holds exactly `bytes`. On
// false no temporary file is left behind and the old file (if any) is untouched, unless it
// was being written in place (Replacement::inPlaceWhenFolderRefuses): that may cut it short.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const FileOps& ops = FileOps::System(),
                           const Replacement& replacement = {});
