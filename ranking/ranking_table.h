// RankingTable: the top five finished games, best first, and their record file
// "record.rck" in the working directory (a scrambled text with one NUL at its end). It is
// loaded once when the Game starts, saved after each new entry has its name, and saved
// again when the Game ends. The table remembers which record file its entries came from,
// so that no save replaces a ranking the game never read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ranking/ranking_entry.h"
#include "ranking/record_file_reader.h"
#include "ranking/record_file_writer.h"

// The record file's place on this system: "record.rck" in the working directory.
std::string RecordFilePath();

class RankingTable {
 public:
  // Reads the record file into the table, leaving the unscrambled text in `buffer`. True
  // once the header is recognised, whatever follows (a damaged rest fills what it can);
  // the table then remembers the file's bytes. False, with the entries unchanged and no
  // file remembered, when the file cannot be opened or read, is empty, is no plain file
  // or larger than kRecordFileSizeLimit, the buffer cannot be had, or the header is wrong.
  // Never waits on a pipe or a device; changes nothing on disk.
  bool Load(RecordBuffer& buffer, const std::string& path = RecordFilePath());

  // Writes the whole table over the record file, leaving the scrambled text in `buffer`.
  // False when the buffer cannot be had, the file may not be replaced (see
  // ranking/record_file_saving.h: one the player may not read or write is left as it is)
  // or cannot be written completely; the old file is then left as it was. A record file
  // other than the one the table remembers is kept aside first. The entries never change;
  // a successful save makes the written file the one remembered.
  bool Save(RecordBuffer& buffer, const std::string& path = RecordFilePath(),
            const FileOps& ops = FileOps::System());

  // Five entries named "none" with zero results.
  void SetDefaults();

  // The rank (1 to 5) a result with these points reaches, 0 for none. A result equal to an
  // entry stands above it.
  int RankFor(std::int32_t points) const;

  // Opens place `rank` (1 to 5) for a new result, moving the entries from there down by
  // one (the fifth drops out); the new entry's name is empty until SetName.
  void Insert(int rank, std::int32_t points, std::int32_t clearSeconds, std::int32_t accuracy);

  // Stores a Shift-JIS name at `rank`, cut to at most 19 bytes of whole characters. Names
  // the player types go through NameForRecord first (ranking/ranking_name.h).
  void SetName(int rank, std::string_view name);

  RankingEntries entries{};  // index 0 holds rank 1

 private:
  // The record file the entries came from: the bytes Load read or Save last wrote; nullopt
  // while they came from none (defaults, or nothing could be loaded).
  std::optional<RecordFileBytes> cameFrom;
};
