// RankingTable: the top five finished games, best first, and their record file
// "record.rck" in the working directory (a scrambled text with one NUL at its end). It is
// loaded once when the Game starts, saved after each new entry has its name, and saved
// again when the Game ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/ranking_entry.h"
#include "frontend/record_file_reader.h"
#include "frontend/record_file_writer.h"

// The record file's place on this system: "record.rck" in the working directory.
std::string RecordFilePath();

class RankingTable {
 public:
  // Reads the record file into the table, leaving the unscrambled text in `buffer`. True
  // once the header is recognised, whatever follows (a damaged rest fills what it can).
  // False, with the table unchanged, when the file cannot be opened or read, is empty,
  // is no plain file or larger than kRecordFileSizeLimit, the buffer cannot be had, or the
  // header is wrong. Never waits on a pipe or a device; changes nothing on disk.
  bool Load(RecordBuffer& buffer, const std::string& path = RecordFilePath());

  // Writes the whole table over the record file, leaving the scrambled text in `buffer`.
  // False when the buffer cannot be had, the file may not be replaced (see
  // frontend/record_file_saving.h: one the player may not read or write is left as it is)
  // or cannot be written completely; the old file is then left as it was. The table
  // itself never changes.
  bool Save(RecordBuffer& buffer, const std::string& path = RecordFilePath(),
            const FileOps& ops = FileOps::System()) const;

  // Five entries named "none" with zero results.
  void SetDefaults();

  // The rank (1 to 5) a result with these points reaches, 0 for none. A result equal to an
  // entry stands above it.
  int RankFor(std::int32_t points) const;

  // Opens place `rank` (1 to 5) for a new result, moving the entries from there down by
  // one (the fifth drops out); the new entry's name is empty until SetName.
  void Insert(int rank, std::int32_t points, std::int32_t clearSeconds, std::int32_t accuracy);

  // Stores a Shift-JIS name at `rank`, cut to at most 19 bytes of whole characters. Names
  // the player types go through NameForRecord first (frontend/ranking_name.h).
  void SetName(int rank, std::string_view name);

  RankingEntries entries{};  // index 0 holds rank 1
};
