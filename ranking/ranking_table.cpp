/*
 * Keeps the five best results in memory and moves them to and from the scrambled record file. A
 * new result goes through RankFor, then Insert, then SetName, since Insert leaves the name empty.
 * Load and Save share cameFrom, the file bytes the entries belong to, which Save hands to
 * SaveRecordFile.
 */
#include "ranking/ranking_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "platform/files/host_paths.h"
#include "ranking/ranking_name.h"
#include "ranking/record_file_saving.h"
#include "ranking/record_scramble.h"
#include "ranking/record_text.h"

namespace {

bool IsRank(int rank) { return rank >= 1 && rank <= kRankingPlaces; }

}  // namespace

std::string RecordFilePath() { return HostPath(".\\record.rck"); }

bool RankingTable::Load(RecordBuffer& buffer, const std::string& path) {
  return ReadRecordFile(path, buffer, entries, &cameFrom) == RecordFileState::Loaded;
}

bool RankingTable::Save(RecordBuffer& buffer, const std::string& path, const FileOps& ops) {
  const std::string text = FormatRecordText(entries);
  buffer.reset();
  buffer.reset(new (std::nothrow) std::uint8_t[text.size() + 1]);
  if (!buffer) return false;
  std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
  Scramble(std::span(buffer.get(), text.size() + 1));
  // A byte equal to the key has become NUL and ends the stored text there; names that
  // went through NameForRecord hold no such byte.
  const std::size_t length = strnlen(reinterpret_cast<const char*>(buffer.get()), text.size());
  const std::span<const std::uint8_t> bytes(buffer.get(), length + 1);
  if (!SaveRecordFile(path, bytes, cameFrom, ops)) return false;
  // Updated only after a successful save, so a failed one leaves the earlier file remembered.
  cameFrom.emplace(bytes.begin(), bytes.end());
  return true;
}

void RankingTable::SetDefaults() {
  for (RankingEntry& entry : entries) {
    entry = RankingEntry{};
    // The fresh entry is all zeros, so the NUL after these four bytes is already there.
    std::memcpy(entry.name, "none", 4);
  }
}

int RankingTable::RankFor(std::int32_t points) const {
  for (int rank = 1; rank <= kRankingPlaces; ++rank) {
    // Relies on the entries standing best first: with 500, 300 and 100 on top, 300 points reach
    // rank 2.
    if (entries[rank - 1].points <= points) return rank;
  }
  return 0;
}

void RankingTable::Insert(int rank, std::int32_t points, std::int32_t clearSeconds,
                          std::int32_t accuracy) {
  if (!IsRank(rank)) return;
  // Runs from the bottom up so that each entry is copied before it is overwritten; for rank 4 only
  // the fourth moves, into fifth place.
  for (int k = kRankingPlaces; k > rank; --k) entries[k - 1] = entries[k - 2];
  RankingEntry& entry = entries[rank - 1];
  entry = RankingEntry{};
  entry.points = points;
  entry.clearSeconds = clearSeconds;
  entry.accuracy = accuracy;
}

void RankingTable::SetName(int rank, std::string_view name) {
  if (!IsRank(rank)) return;
  RankingEntry& entry = entries[rank - 1];
  // The name ends at its first NUL, as a C string would.
  name = name.substr(0, std::min(name.find('\0'), name.size()));
  const std::string_view stored = WholeCharacterPrefix(name, kRankingNameLimit);
  // Clearing all 20 bytes removes the old name's tail and, with at most 19 copied, leaves the
  // terminating NUL.
  std::memset(entry.name, 0, sizeof entry.name);
  std::memcpy(entry.name, stored.data(), stored.size());
}
