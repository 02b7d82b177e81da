// Reading the record file, and telling apart what can lie at its place: nothing, a file
// this process may not read, an empty file, something that is no record file (a foreign or
// damaged file, a folder, a pipe, a device, a file far too large), or a record file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ranking/ranking_entry.h"

// The buffer that holds the record file's text between Load or Save and the next one.
using RecordBuffer = std::unique_ptr<std::uint8_t[]>;

// A record file's bytes exactly as they lie on the disk: scrambled, with the NUL at the end.
using RecordFileBytes = std::vector<std::uint8_t>;

// The largest file taken for a record file. A real one holds at most five 19-byte names and
// fifteen numbers (well under 1 KiB); the cap leaves ample room for any hand-edited file
// and keeps a huge file from being read whole.
inline constexpr std::size_t kRecordFileSizeLimit = 64 * 1024;

enum class RecordFileState {
  Missing,     // nothing there
  Unreadable,  // something there that this process may not read (or could not open)
  Empty,       // an empty file: nothing in it to lose
  Unusable,    // something there that does not load
  Loaded,      // a record file: its header was recognised
};

// Reads the file at `path` without blocking and, when it is a record file, stores what it
// holds into `entries`, leaving the unscrambled text in `buffer`. Otherwise `entries` is
// unchanged. `asOnDisk`, when given, receives the bytes read when the file is a record
// file, and nullopt otherwise.
RecordFileState ReadRecordFile(const std::string& path, RecordBuffer& buffer,
                               RankingEntries& entries,
                               std::optional<RecordFileBytes>* asOnDisk = nullptr);
