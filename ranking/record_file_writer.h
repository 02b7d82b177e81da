// Replaces a file so that a crash, power loss or full disk at any moment leaves either the
// old file or the complete new one: the bytes go to a new file beside it, are flushed to
// the disk, and the new file is then renamed over the old. Where the folder refuses a new
// file, a caller may let the bytes be written over the old file's own instead.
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
  // the bytes are written into the old file itself, whose present bytes the caller holds in
  // `bytesNow`. The new bytes go over the old in one write, and only then is the file cut
  // to their length: a process killed at any moment leaves at the file's start the old
  // bytes or the new ones, followed until the cut by the rest of the old. So this is only
  // for bytes that end their own text, as the record file's NUL does, which a reader stops
  // at. A failure puts `bytesNow` back, as far as the disk still takes writes. Not with
  // `beforeRename`, which is then never run.
  bool inPlaceWhenFolderRefuses = false;
  std::span<const std::uint8_t> bytesNow;
};

// True when `path` (no link: the caller follows links first) now holds exactly `bytes`. On
// false no temporary file is left behind and the old file (if any) is untouched, unless it
// was being written in place (Replacement::inPlaceWhenFolderRefuses) on a disk that failed
// midway and then refused to take the old bytes back.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           const FileOps& ops = FileOps::System(),
                           const Replacement& replacement = {});
