/*
 * Holds the ranked results in memory and moves them to and from disk as scrambled text. Load fills
 * the caller's buffer and lets the parser set the entries; Save formats the entries, scrambles
 * them in that buffer and hands them to the atomic replace. A new result goes through RankFor,
 * Insert and SetName in that order, because Insert clears the name at its rank.
 */
#include "frontend/ranking_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <span>

#include "app/paths.h"
#include "frontend/ranking_name.h"
#include "frontend/record_file_system.h"
#include "frontend/record_scramble.h"
#include "frontend/record_text.h"

namespace {

// Reads up to `size` bytes; how many arrived, or -1 when the first read failed.
long ReadUpTo(int descriptor, std::uint8_t* into, std::size_t size) {
  // A read may deliver less than asked, so the loop runs until size bytes, the end of the file or
  // an error. An error after some bytes still returns their count.
  std::size_t total = 0;
  while (total < size) {
    const ssize_t got = ::read(descriptor, into + total, size - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return total == 0 ? -1 : long(total);
    if (got == 0) break;
    total += std::size_t(got);
  }
  return long(total);
}

bool IsRank(int rank) { return rank >= 1 && rank <= kRankingPlaces; }

}  // namespace

std::string RecordFilePath() { return HostPath(".\\record.rck"); }

bool RankingTable::Load(RecordBuffer& buffer, const std::string& path) {
  const int descriptor = record_file_system::OpenForReading(path.c_str());
  if (descriptor < 0) return false;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || status.st_size <= 0) {
    ::close(descriptor);
    return false;
  }
  const auto size = static_cast<std::size_t>(status.st_size);
  // The extra zeroed byte ends the text with NUL even when the file has none or the read comes up
  // short.
  buffer.reset(new (std::nothrow) std::uint8_t[size + 1]());
  if (!buffer) {
    ::close(descriptor);
    return false;
  }
  const long got = ReadUpTo(descriptor, buffer.get(), size);
  ::close(descriptor);
  if (got <= 0) return false;
  return ParseRecordFileBytes(std::span(buffer.get(), std::size_t(got) + 1), entries);
}

bool RankingTable::Save(RecordBuffer& buffer, const std::string& path, const FileOps& ops) const {
  const std::string text = FormatRecordText(entries);
  // Frees the old buffer first, so that the two are not held at once.
  buffer.reset();
  buffer.reset(new (std::nothrow) std::uint8_t[text.size() + 1]);
  if (!buffer) return false;
  std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
  Scramble(std::span(buffer.get(), text.size() + 1));
  // A byte equal to the key has become NUL and ends the stored text there; names that
  // went through NameForRecord hold no such byte.
  const std::size_t length = strnlen(reinterpret_cast<const char*>(buffer.get()), text.size());
  return ReplaceFileAtomically(path, std::span<const std::uint8_t>(buffer.get(), length + 1),
                               ops);
}

void RankingTable::SetDefaults() {
  for (RankingEntry& entry : entries) {
    entry = RankingEntry{};
    std::memcpy(entry.name, "none", 4);
  }
}

int RankingTable::RankFor(std::int32_t points) const {
  // Relies on the entries being sorted best first. With 900, 700, 500, 300 and 100 stored, 700
  // points reach rank 2 and 50 points reach none.
  for (int rank = 1; rank <= kRankingPlaces; ++rank) {
    if (entries[rank - 1].points <= points) return rank;
  }
  return 0;
}

void RankingTable::Insert(int rank, std::int32_t points, std::int32_t clearSeconds,
                          std::int32_t accuracy) {
  if (!IsRank(rank)) return;
  // Copies from the bottom up so that no entry is overwritten before it has moved: for rank 3,
  // place 4 goes to 5, then 3 to 4.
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
  // Clears the whole field so that no tail of a longer earlier name remains.
  std::memset(entry.name, 0, sizeof entry.name);
  std::memcpy(entry.name, stored.data(), stored.size());
}
